/*
 * Shows a long list through a fixed set of row widgets, one page at a time. Open replaces the
 * entries and returns to the first page, and Turn moves the page number. Both then call ShowPage,
 * which works out rows and pager afresh from the entries and the page.
 */
#include "platform/sdk/ServiceListScreen.h"

#include <algorithm>
#include <initializer_list>

#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace {
constexpr float dimAlpha = 0.35f;
}

void ServiceListScreen::Open(std::vector<Entry> shown, const std::string& summaryText) {
    entries = std::move(shown);
    page = 0;
    if (summary) summary->text = summaryText;
    ShowPage();
    if (screen) screen->Show();
}

void ServiceListScreen::Close() {
    if (screen) screen->Hide();
}

bool ServiceListScreen::IsOpen() const { return screen && screen->Shown(); }

int ServiceListScreen::PageCount() const {
    if (rows.empty()) return 1;
    const int perPage = static_cast<int>(rows.size());
    // Rounds up: 11 entries on 5 rows give (11 + 4) / 5 = 3 pages. An empty list still counts as
    // one, which keeps the clamp in Turn valid.
    return std::max(1, (static_cast<int>(entries.size()) + perPage - 1) / perPage);
}

void ServiceListScreen::Turn(int step) {
    page = std::clamp(page + step, 0, PageCount() - 1);
    ShowPage();
}

void ServiceListScreen::ShowPage() {
    const size_t first = static_cast<size_t>(page) * rows.size();
    for (size_t r = 0; r < rows.size(); r++) {
        Row& row = rows[r];
        // On the third page of 11 entries with 5 rows, first is 10, so only the top row is used
        // and the other four are hidden.
        const bool used = first + r < entries.size();
        if (row.object) row.object->SetActive(used);
        if (!used) continue;
        const Entry& entry = entries[first + r];
        if (row.title) row.title->text = entry.title;
        if (row.detail) row.detail->text = entry.detail;
        if (row.status) row.status->text = entry.status;
        if (row.icon) {
            row.icon->sprite = entry.icon;
            row.icon->colour = Colour::White(entry.lit ? 1 : dimAlpha);
        }
        // Only the alpha changes here, so the labels keep their own colour, while the icon's is
        // replaced outright.
        if (row.title) row.title->colour.a = entry.lit ? 1 : 0.7f;
        if (row.status) row.status->colour.a = entry.lit ? 1 : 0.6f;
    }
    // One page needs no pager.
    const int count = PageCount();
    for (Component* pager : std::initializer_list<Component*>{pageText, previous, next})
        if (pager) pager->gameObject().SetActive(count > 1);
    if (pageText) pageText->text = std::to_string(page + 1) + " / " + std::to_string(count);
    if (previous) previous->SetUsable(page > 0);
    if (next) next->SetUsable(page + 1 < count);
}
