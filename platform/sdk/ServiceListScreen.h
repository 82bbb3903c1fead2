#pragma once

#include <string>
#include <vector>

#include "platform/scene/Component.h"

class Screen;
class Image;
class Label;
class Button;
class Sprite;

// A services screen that lists entries a page at a time (the achievements, the leaderboards):
// a phone screen fits a handful of readable rows, so the rest sit on the next pages. The
// rows are built once; opening the screen fills them from the entries it is given.
class ServiceListScreen : public Behaviour<ServiceListScreen> {
  public:
    struct Entry {
        std::string title;
        std::string detail;  // one line under the title
        std::string status;  // at the row's right: a date, a score
        const Sprite* icon = nullptr;
        bool lit = false;  // unlocked, or with a score: drawn bright
    };
    struct Row {
        GameObject* object = nullptr;
        Image* icon = nullptr;
        Label* title = nullptr;
        Label* detail = nullptr;
        Label* status = nullptr;
    };

    Screen* screen = nullptr;
    std::vector<Row> rows;  // one page, top to bottom
    Label* summary = nullptr;
    Label* pageText = nullptr;
    Button* previous = nullptr;
    Button* next = nullptr;

    void Open(std::vector<Entry> entries, const std::string& summaryText);
    void Close();
    void Turn(int step);
    bool IsOpen() const;
    int Page() const { return page; }
    int PageCount() const;
    const std::vector<Entry>& Entries() const { return entries; }

  private:
    void ShowPage();

    std::vector<Entry> entries;
    int page = 0;
};
