#pragma once
#include <QObject>

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

namespace vt {

class Track;

// The one point the views show: which point of the section, its table row
// where it has one, and whether a row selection or the stroll put it there.
// The views follow it in the order they were added; whoever moves the point
// sets it here and calls no view.
class CurrentPoint : public QObject {
    Q_OBJECT
public:
    enum class Origin { Selection, Stroll };
    Q_ENUM(Origin)

    struct Shown {
        std::size_t point = 0;
        std::optional<int> row;
        Origin origin = Origin::Selection;
    };
    // A view of the current point: it keeps its own rule for what moves it.
    using Follower = std::function<void(const Shown& shown)>;

    // track: the loaded section, for the point of a row.
    explicit CurrentPoint(const Track& track, QObject* parent = nullptr);

    std::optional<Shown> shown() const { return mShown; }
    std::optional<int> row() const { return mShown ? mShown->row : std::nullopt; }
    Origin origin() const { return mShown ? mShown->origin : Origin::Selection; }

    void follow(Follower follower) { mFollowers.push_back(std::move(follower)); }
    // Showing the shown row again repeats it on every view.
    void show(int row, Origin origin);
    // A new table: no point is shown until one is set.
    void clear() { mShown.reset(); }

private:
    const Track& mTrack;
    std::vector<Follower> mFollowers;
    std::optional<Shown> mShown;
};

} // namespace vt
