/*
 * Reduces the rounds of each subject to medians and prints them as a table, a list of wake-ups by
 * thread, the notes and a verdict on each goal. A value that could not be measured travels as an
 * empty optional from the median to the printed cell, where it becomes "-" and is not mistaken for
 * 0. In the main table the first subject is the player, and the ratio columns divide its medians
 * by those of the subjects marked as compared.
 */
#include "Report.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>

namespace bench {

namespace {

struct StateName {
    State state;
    const char* name;
};
// The order here is the order of the rows in the table and in the thread list.
constexpr std::array kStates{StateName{State::Playing, "playing"}, StateName{State::Paused, "paused"},
                             StateName{State::Idle, "idle"}};

// The member pointer lets one median function serve all rows, so a new figure needs only an entry
// in kFigures.
struct FigureName {
    const char* name;
    double Figures::*field;
    int decimals;
};
constexpr std::array kFigures{
    FigureName{"player CPU %", &Figures::cpuPercent, 2},
    FigureName{"wake-ups/s", &Figures::wakeupsPerS, 0},
    FigureName{"X server CPU %", &Figures::xCpuPercent, 2},
    FigureName{"sound server CPU %", &Figures::soundCpuPercent, 2},
    FigureName{"RSS MiB", &Figures::rssMiB, 1},
    FigureName{"PSS MiB", &Figures::pssMiB, 1},
    FigureName{"private MiB", &Figures::privateMiB, 1},
    FigureName{"anonymous MiB", &Figures::anonMiB, 1},
};

// What a goal's figure is measured against.
enum class Against {
    Nothing,  // the figure itself
    Floor,    // its ratio to the command-line player's, in the same state
    Skinned,  // its ratio to the skinned peer's, in the same state
    Rest,     // less the same figure with nothing started (what the player causes)
};

// The decimals shape only what is printed; the comparison with the limit uses the full value.
struct Goal {
    const char* name;
    State state;
    double Figures::*field;
    Against against;
    double limit;  // the figure may be at most this
    int decimals;
};
constexpr std::array kGoals{
    Goal{"playing: player CPU / mpg123's", State::Playing, &Figures::cpuPercent, Against::Floor, 1.4, 2},
    Goal{"playing: player CPU / audacious's", State::Playing, &Figures::cpuPercent, Against::Skinned, 0.4, 2},
    Goal{"playing: wake-ups/s", State::Playing, &Figures::wakeupsPerS, Against::Nothing, 60, 0},
    Goal{"paused: wake-ups/s", State::Paused, &Figures::wakeupsPerS, Against::Nothing, 25, 0},
    Goal{"idle: wake-ups/s", State::Idle, &Figures::wakeupsPerS, Against::Nothing, 20, 0},
    Goal{"idle: player CPU %", State::Idle, &Figures::cpuPercent, Against::Nothing, 0.1, 2},
    Goal{"paused: player CPU %", State::Paused, &Figures::cpuPercent, Against::Nothing, 0.15, 2},
    Goal{"playing: X server CPU % caused", State::Playing, &Figures::xCpuPercent, Against::Rest, 0.1, 2},
    Goal{"playing: sound server CPU / mpg123's", State::Playing, &Figures::soundCpuPercent, Against::Floor, 1.0, 2},
    Goal{"playing: RSS MiB", State::Playing, &Figures::rssMiB, Against::Nothing, 36, 1},
};

constexpr double kShownThreadRate = 0.5;  // per second; quieter threads are left out

// Takes its own copy because it sorts. An even count averages the middle two: 4, 1, 2, 3 gives
// 2.5.
std::optional<double> median(std::vector<double> values)
{
    if (values.empty())
        return std::nullopt;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::optional<double> medianOf(const Subject& s, State state, double Figures::*field)
{
    std::vector<double> values;
    for (const Round& r : s.rounds) {
        // A round that never reached the state is left out, not counted as 0, so a failed start
        // does not pull the median down.
        if (const auto f = r.figures.find(state); f != r.figures.end())
            values.push_back(f->second.*field);
    }
    return median(values);
}

QString cell(std::optional<double> value, int decimals)
{
    return value ? QString::number(*value, 'f', decimals) : QStringLiteral("-");
}

QString ratio(std::optional<double> player, std::optional<double> peer)
{
    // A peer at 0, such as an idle process that used no whole clock tick, has no meaningful ratio
    // and would divide by zero.
    if (!player || !peer || *peer <= 0)
        return QStringLiteral("-");
    return QString::number(*player / *peer, 'f', 2);
}

// A column as wide as its subject's name, and at least 10.
int widthOf(const Subject& s)
{
    return std::max(10, int(s.name.size()));
}

void printHeader(const std::vector<Subject>& subjects)
{
    // Negative widths align to the left. The widths here must match those in printRow, or the
    // columns drift from their headings.
    QString line = QStringLiteral("%1 %2").arg("state", -8).arg("figure", -19);
    for (const Subject& s : subjects)
        line += QStringLiteral(" %1").arg(s.name, widthOf(s));
    // Starts at 1 because subject 0 is the numerator of each ratio. printRow repeats the same loop
    // and test, so headings and cells stay paired.
    for (size_t i = 1; i < subjects.size(); ++i) {
        if (subjects[i].compared)
            line += QStringLiteral(" %1").arg(subjects[0].name + '/' + subjects[i].name, 24);
    }
    std::printf("%s\n", qPrintable(line));
}

void printRow(const std::vector<Subject>& subjects, const StateName& state, const FigureName& figure)
{
    const std::optional<double> player = medianOf(subjects[0], state.state, figure.field);
    QString line = QStringLiteral("%1 %2").arg(state.name, -8).arg(figure.name, -19);
    for (const Subject& s : subjects)
        line += QStringLiteral(" %1").arg(cell(medianOf(s, state.state, figure.field), figure.decimals), widthOf(s));
    for (size_t i = 1; i < subjects.size(); ++i) {
        if (subjects[i].compared)
            line += QStringLiteral(" %1").arg(ratio(player, medianOf(subjects[i], state.state, figure.field)), 24);
    }
    std::printf("%s\n", qPrintable(line));
}

// "UI 180/s, engine 54/s, ...": the median of each thread label's wake-ups, busiest first.
QString threadLine(const Subject& s, State state)
{
    // Each label's list is kept one entry per measured round, with zeros filled in where the
    // thread was absent. A thread seen only in the second of three rounds, at 40/s, goes from {0}
    // to {0, 40} to {0, 40, 0}; its median is 0 and it is left out.
    std::map<std::string, std::vector<double>> byLabel;
    int measured = 0;
    for (const Round& r : s.rounds) {
        // A round without this state does not advance the count, so it adds no zeros either.
        const auto f = r.figures.find(state);
        if (f == r.figures.end())
            continue;
        for (const auto& [label, rate] : f->second.threadWakeups) {
            std::vector<double>& values = byLabel[label];
            values.resize(measured, 0.0);  // rounds before this one without the thread
            values.push_back(rate);
        }
        ++measured;
    }
    std::vector<std::pair<double, std::string>> rates;
    for (auto& [label, values] : byLabel) {
        values.resize(measured, 0.0);  // a round without the thread counts 0
        // The median exists because a label enters the map only together with a value, so its list
        // is not empty.
        if (const double m = *median(values); m >= kShownThreadRate)
            rates.emplace_back(m, label);
    }
    // Sorting through reverse iterators puts the highest rate first; equal rates fall back to the
    // label, in descending order.
    std::sort(rates.rbegin(), rates.rend());
    QStringList parts;
    for (const auto& [rate, label] : rates)
        parts << QStringLiteral("%1 %2").arg(QString::fromStdString(label)).arg(rate, 0, 'f', 0);
    return parts.join(", ");
}

void printThreads(const std::vector<Subject>& subjects)
{
    std::printf("\nwake-ups/s by thread (medians; UI = the main thread):\n");
    for (const Subject& s : subjects) {
        for (const StateName& state : kStates) {
            const QString line = threadLine(s, state.state);
            if (!line.isEmpty())
                std::printf("  %-15s %-8s %s\n", qPrintable(s.name), state.name, qPrintable(line));
        }
    }
}

void printNotes(const std::vector<Subject>& subjects)
{
    for (const Subject& s : subjects) {
        // Equal notes are folded into one line with a count, so a failure that repeats in each
        // round is printed once.
        std::map<QString, int> counts;
        for (const Round& r : s.rounds) {
            for (const QString& note : r.notes)
                ++counts[note];
        }
        for (const auto& [note, n] : counts)
            std::printf("note: %s: %s (%d of %zu rounds)\n", qPrintable(s.name), qPrintable(note), n, s.rounds.size());
    }
}

// Gives the value to hold against the goal's limit, or nothing when the player or the needed
// anchor has no measurement in that state.
std::optional<double> goalFigure(const Subject& player, const Goal& goal, const GoalAnchors& anchors)
{
    const std::optional<double> own = medianOf(player, goal.state, goal.field);
    const auto ratioTo = [&](const Subject* peer) -> std::optional<double> {
        // An anchor may be null when that peer was not run; its goals then have no figure.
        const std::optional<double> theirs = peer ? medianOf(*peer, goal.state, goal.field) : std::nullopt;
        if (!own || !theirs || *theirs <= 0)
            return std::nullopt;
        return *own / *theirs;
    };
    switch (goal.against) {
    case Against::Nothing: return own;
    case Against::Floor: return ratioTo(anchors.floor);
    case Against::Skinned: return ratioTo(anchors.skinned);
    case Against::Rest: {
        // The servers at rest are measured idle: nothing runs that could be in a state.
        const std::optional<double> rest =
            anchors.rest ? medianOf(*anchors.rest, State::Idle, goal.field) : std::nullopt;
        if (!own || !rest)
            return std::nullopt;
        // With the X server at 0.35 % while playing and 0.28 % at rest, the player caused 0.07 %,
        // which is within a limit of 0.1. Noise can make the difference negative, and that also
        // counts as met.
        return *own - *rest;
    }
    }
    return std::nullopt;
}

}  // namespace

void printGoals(const std::vector<const Subject*>& players, const GoalAnchors& anchors)
{
    QString header = QStringLiteral("%1 %2").arg("goal", -38).arg("at most", 8);
    // The same minimum of 16 is used for the cells below, which hold the figure and its verdict
    // together.
    for (const Subject* p : players)
        header += QStringLiteral(" %1").arg(p->name, std::max(16, int(p->name.size())));
    std::printf("\ngoals (medians; a ratio is to the peer's figure in the same state, \"caused\" is less "
                "the servers at rest):\n%s\n",
                qPrintable(header));
    for (const Goal& goal : kGoals) {
        QString line = QStringLiteral("%1 %2").arg(goal.name, -38).arg(goal.limit, 8, 'f', goal.decimals);
        for (const Subject* p : players) {
            const std::optional<double> figure = goalFigure(*p, goal, anchors);
            // The unrounded figure is compared, so 0.104 against a limit of 0.1 prints as "0.10
            // missed". Without a figure there is no verdict, only the dash.
            const QString verdict = !figure                 ? QString()
                                    : *figure <= goal.limit ? QStringLiteral(" met")
                                                            : QStringLiteral(" missed");
            line += QStringLiteral(" %1").arg(cell(figure, goal.decimals) + verdict, std::max(16, int(p->name.size())));
        }
        std::printf("%s\n", qPrintable(line));
    }
}

void printReport(const std::vector<Subject>& subjects)
{
    // The header and the rows read subject 0 without checking, so an empty list has to stop here.
    if (subjects.empty())
        return;
    printHeader(subjects);
    for (const StateName& state : kStates) {
        for (const FigureName& figure : kFigures)
            printRow(subjects, state, figure);
    }
    printThreads(subjects);
    printNotes(subjects);
}

}  // namespace bench
