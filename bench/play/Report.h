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

// `subjects[0]` is the player; the others are its peers, in the order of the columns.
void printReport(const std::vector<Subject>& subjects);

}  // namespace bench
