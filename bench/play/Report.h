#pragma once

#include "Round.h"

#include <QString>

#include <vector>

// The table of one run: the median over the rounds of each figure in each state, for the
// player and each peer, and the ratios of the player's figures to each peer's.
namespace bench {

struct Subject {
    QString name;
    std::vector<Round> rounds;
    bool compared = true;  // whether the player's ratio to it is a column
};

// The peers the goals are stated against (null where one is not measured).
struct GoalAnchors {
    const Subject* mpg123 = nullptr;      // the command-line player
    std::vector<const Subject*> skinned;  // the skinned peers: a goal takes the lowest
    const Subject* titleFloor = nullptr;  // the Xlib program scrolling the title's strip
    const Subject* rest = nullptr;        // the servers with nothing started
};

// A build of the player measured one way, and the older build measured the same way
// (null when there is none, or it is the older build).
struct PlayerColumn {
    const Subject* player;
    const Subject* before = nullptr;
};

// `subjects[0]` is the player; the others are its peers, in the order of the columns.
void printReport(const std::vector<Subject>& subjects);

// Each goal with each build of the player measured (`players`) against it: the figure,
// in the goal's own terms (a ratio to a peer, a difference from the servers at rest, or
// the figure itself), and whether it is met.
void printGoals(const std::vector<PlayerColumn>& players, const GoalAnchors& anchors);

}  // namespace bench
