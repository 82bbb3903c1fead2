/*
 * Answers sign-in, achievement and score reports from records that are held in memory and attached
 * to the scene's store. A report is judged and recorded at once, while its callback runs from a
 * task after the next frame. Sign-in sets the flag that both report methods require. The two
 * screens read the records without that flag, and a signed-out player only gets a different
 * summary line.
 */
#include "platform/sdk/LocalGameServices.h"

#include <cmath>

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/sdk/ServiceListScreen.h"
#include "platform/sdk/UnlockToast.h"
#include "platform/store/Store.h"
#include "platform/tasks/Tasks.h"
#include "platform/text/Strings.h"

void LocalGameServices::OnCreate() {
    scene().store().Attach(records);
    // Lets OnDestroy detach only what was attached, and only once.
    attached = true;
}

void LocalGameServices::OnDestroy() {
    // Detaching commits what is pending, so nothing unlocked in the last frame is lost.
    if (attached) scene().store().Detach(records);
    attached = false;
}

void LocalGameServices::Authenticate(std::function<void(bool)> callback) {
    if (!gameObject().ActiveInHierarchy()) return;
    scene().tasks().StartEngineTask(gameObject(), SignIn(std::move(callback)));
}

Task LocalGameServices::SignIn(std::function<void(bool)> callback) {
    // Counts whole frames, so the wait ends on the first frame that reaches signInSeconds: with 1
    // second and frames of 0.4, waited goes 0.4, 0.8, 1.2 and the third frame signs in.
    for (float waited = 0; waited < signInSeconds;) {
        co_await NextFrame{};
        waited += scene().time.UnscaledFrameTime();
    }
    // Offline leaves the flag as it was, and the callback receives the flag itself, so it hears
    // false unless an earlier sign-in still holds.
    if (!offline) authenticated = true;
    if (callback) callback(authenticated);
}

void LocalGameServices::ReportProgress(const std::string& achievementId, double progress,
                                       std::function<void(bool)> callback) {
    const Achievement* achievement = FindAchievement(achievementId);
    // NaN and values outside 0 to 100 are refused. A progress of 50 is accepted and answered with
    // true, yet nothing is stored, since only 100 gets as far as Unlock. Unlock is tested before
    // toast, so the unlock is recorded even when there is no banner to show.
    const bool accepted =
        authenticated && achievement && std::isfinite(progress) && progress >= 0 && progress <= 100;
    // The first acceptance of a full unlock is the one the player is told about.
    if (accepted && progress >= 100 && records.Unlock(achievementId, today()) && toast)
        toast->Show(Title(*achievement));
    Deliver(std::move(callback), accepted);
}

void LocalGameServices::ReportScore(int64_t score, const std::string& leaderboardId,
                                    std::function<void(bool)> callback) {
    const bool accepted = authenticated && KnowsBoard(leaderboardId) && score >= 0;
    // The answer says that the report was valid, not that it was a new best: a lower score is
    // still answered with true, though Post keeps the old one.
    if (accepted) records.Post(leaderboardId, score, today());
    Deliver(std::move(callback), accepted);
}

std::string LocalGameServices::Title(const Achievement& achievement) {
    return Strings::Or("achievement." + achievement.title + ".title", achievement.title);
}

std::string LocalGameServices::NotSignedInNote() const {
    return authenticated ? std::string() : Strings::Get("services.not_signed_in");
}

void LocalGameServices::ShowAchievementsUI() {
    if (!achievementsScreen) return;
    std::vector<ServiceListScreen::Entry> entries;
    int unlockedCount = 0;
    for (const Achievement& a : achievements) {
        // Empty while the achievement is locked; the text, the icon and the count below all follow
        // from it.
        const auto on = records.UnlockedOn(a.id);
        if (on) unlockedCount++;
        entries.push_back({Title(a),
                           Strings::Or("achievement." + a.title + ".description", a.description),
                           on ? Strings::Fill("achievements.unlocked", "{date}", on->ShortText())
                              : Strings::Get("achievements.locked"),
                           on ? unlockedIcon : lockedIcon, on.has_value()});
    }
    std::string summary = Strings::Fill(
        Strings::Count("achievements.summary", static_cast<long long>(achievements.size())),
        "{done}", Strings::Number(unlockedCount));
    // Replaces only the summary: the entries still show what was unlocked earlier.
    if (!authenticated) summary = NotSignedInNote();
    achievementsScreen->Open(std::move(entries), summary);
}

void LocalGameServices::ShowLeaderboardUI() {
    if (!leaderboardsScreen) return;
    std::vector<ServiceListScreen::Entry> entries;
    for (const Leaderboard& board : leaderboards) {
        const auto best = records.Best(board.id);
        entries.push_back(
            {Strings::Or("level." + board.title + ".name", board.title),
             best ? Strings::Fill("leaderboards.best_on", "{date}", best->postedOn.ShortText())
                  : Strings::Get("leaderboards.no_score"),
             best ? std::to_string(best->value) : "\u2014", boardIcon, best.has_value()});
    }
    leaderboardsScreen->Open(std::move(entries), authenticated
                                                     ? Strings::Get("leaderboards.summary")
                                                     : NotSignedInNote());
}

const LocalGameServices::Achievement* LocalGameServices::FindAchievement(
    const std::string& id) const {
    for (const Achievement& a : achievements)
        if (a.id == id) return &a;
    return nullptr;
}

bool LocalGameServices::KnowsBoard(const std::string& id) const {
    for (const Leaderboard& board : leaderboards)
        if (board.id == id) return true;
    return false;
}

void LocalGameServices::Deliver(std::function<void(bool)> callback, bool success) {
    // The report itself is already recorded by now, so returning here only skips the answer.
    if (!callback || !gameObject().ActiveInHierarchy()) return;
    scene().tasks().StartEngineTask(gameObject(), Answer(std::move(callback), success));
}

// Both parameters are taken by value, so the coroutine keeps its own copies after Deliver has
// returned.
Task LocalGameServices::Answer(std::function<void(bool)> callback, bool success) {
    co_await NextFrame{};
    callback(success);
}
