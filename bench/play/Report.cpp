/*
 * Turns the rounds of the subjects into printed tables: medians by state and figure, wake-ups by
 * thread, notes, and the goals with their verdicts. medianOf() feeds both the main table and the
 * goals: it reads one field of Figures, chosen by a member pointer, in one state over a subject's
 * rounds. A median that cannot be had travels as an empty optional, never as 0, until cell() or
 * ratio() prints it as "-". Which rows appear, and in what order, is set by the constant tables;
 * the functions keep nothing between calls.
 */
#include "Report.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <limits>
#include <optional>

namespace bench {

namespace {

struct StateName {
    State state;
    const char* name;
};
// The order here is the order of the rows and of the thread lines, and a state left out would not
// be printed. The names fit the 8 characters of the state column.
constexpr std::array kStates{StateName{State::Playing, "playing"},        StateName{State::Recorded, "recorded"},
                             StateName{State::HiddenPlaying, "hid-play"}, StateName{State::Paused, "paused"},
                             StateName{State::Stopped, "stopped"},        StateName{State::Idle, "idle"},
                             StateName{State::HiddenIdle, "hid-idle"}};

struct FigureName {
    const char* name;
    // Picks the member to read, so that one printRow() serves every figure.
    double Figures::*field;
    int decimals;
};
// The names fit the 19 characters that printHeader() and printRow() give this column; a longer one
// would push its row out of line.
constexpr std::array kFigures{
    FigureName{"player CPU %", &Figures::cpuPercent, 3},
    FigureName{"wake-ups/s", &Figures::wakeupsPerS, 1},
    FigureName{"X server CPU %", &Figures::xCpuPercent, 3},
    FigureName{"sound server CPU %", &Figures::soundCpuPercent, 3},
    FigureName{"RSS MiB", &Figures::rssMiB, 1},
    FigureName{"PSS MiB", &Figures::pssMiB, 1},
    FigureName{"private MiB", &Figures::privateMiB, 1},
    FigureName{"anonymous MiB", &Figures::anonMiB, 1},
};

// What a goal's figure is measured against.
enum class Against {
    Nothing,     // the figure itself
    Mpg123,      // its ratio to the command-line player's, in the same state
    Skinned,     // its ratio to the lowest of the skinned peers', in the same state
    Floor,       // its ratio to the title floor's (idle)
    AboveFloor,  // less the title floor's (idle)
    Rest,        // less the same figure with nothing started (what the player causes)
    AboveIdle,   // less the player's own figure when idle
    Before,      // its ratio to the older build's, the same way and state
};

// One line of the goals table: goalFigure() takes the median of `field` in `state`, puts it in the
// terms of `against`, and printGoals() holds the result to `limit`. `decimals` only rounds what is
// printed.
struct Goal {
    const char* name;
    State state;
    double Figures::*field;
    Against against;
    double limit;  // the figure may be at most this
    int decimals;
};
// The unit of a limit follows from `against`: 1.4 against Mpg123 is a factor and allows 40 % more
// CPU than that peer, while 0.02 against AboveIdle is a difference in the figure's own unit.
constexpr std::array kGoals{
    Goal{"playing: CPU / mpg123's", State::Playing, &Figures::cpuPercent, Against::Mpg123, 1.4, 2},
    Goal{"recorded: CPU / mpg123's", State::Recorded, &Figures::cpuPercent, Against::Mpg123, 1.4, 2},
    Goal{"playing: CPU / lowest skinned peer's", State::Playing, &Figures::cpuPercent, Against::Skinned, 0.4, 2},
    Goal{"hidden playing: CPU %", State::HiddenPlaying, &Figures::cpuPercent, Against::Nothing, 0.2, 3},
    Goal{"playing: wake-ups/s", State::Playing, &Figures::wakeupsPerS, Against::Nothing, 60, 1},
    Goal{"paused: wake-ups/s", State::Paused, &Figures::wakeupsPerS, Against::Nothing, 25, 1},
    Goal{"paused: CPU % above idle", State::Paused, &Figures::cpuPercent, Against::AboveIdle, 0.02, 3},
    Goal{"paused: CPU %", State::Paused, &Figures::cpuPercent, Against::Nothing, 0.15, 3},
    Goal{"idle: CPU / title floor's", State::Idle, &Figures::cpuPercent, Against::Floor, 1.3, 2},
    Goal{"stopped: CPU / title floor's", State::Stopped, &Figures::cpuPercent, Against::Floor, 1.3, 2},
    Goal{"idle: CPU / lowest skinned peer's", State::Idle, &Figures::cpuPercent, Against::Skinned, 1.0, 2},
    Goal{"stopped: CPU / lowest skinned peer's", State::Stopped, &Figures::cpuPercent, Against::Skinned, 1.0, 2},
    Goal{"idle: wake-ups/s", State::Idle, &Figures::wakeupsPerS, Against::Nothing, 17, 1},
    Goal{"stopped: wake-ups/s", State::Stopped, &Figures::wakeupsPerS, Against::Nothing, 17, 1},
    Goal{"idle: CPU %", State::Idle, &Figures::cpuPercent, Against::Nothing, 0.1, 3},
    Goal{"idle: X server CPU % above floor's", State::Idle, &Figures::xCpuPercent, Against::AboveFloor, 0.02, 3},
    Goal{"hidden idle: CPU %", State::HiddenIdle, &Figures::cpuPercent, Against::Nothing, 0.01, 3},
    Goal{"hidden idle: wake-ups/s", State::HiddenIdle, &Figures::wakeupsPerS, Against::Nothing, 1, 1},
    Goal{"playing: X server CPU % caused", State::Playing, &Figures::xCpuPercent, Against::Rest, 0.1, 3},
    Goal{"playing: sound server CPU / mpg123's", State::Playing, &Figures::soundCpuPercent, Against::Mpg123, 1.0, 2},
    Goal{"playing: RSS MiB", State::Playing, &Figures::rssMiB, Against::Nothing, 36, 1},
    // One build's resident memory differs by some 0.1 MiB between runs: 1 % is "no worse".
    Goal{"playing: RSS / before's", State::Playing, &Figures::rssMiB, Against::Before, 1.01, 2},
};

// Held against the median over the rounds, so a thread that woke in just one round of three is
// left out, however busy it was in that one.
constexpr double kShownThreadRate = 0.5;  // per second; quieter threads are left out

// Takes a copy, as sorting reorders it. {3, 1, 2} gives 2; {4, 1, 2, 3} gives 2.5, the mean of the
// middle two; an empty list gives no value.
std::optional<double> median(std::vector<double> values)
{
    if (values.empty())
        return std::nullopt;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// A round that did not reach the state is skipped rather than counted as 0: with one of three
// rounds missing, the result is the mean of the other two.
std::optional<double> medianOf(const Subject& s, State state, double Figures::*field)
{
    std::vector<double> values;
    for (const Round& r : s.rounds) {
        if (const auto f = r.figures.find(state); f != r.figures.end())
            values.push_back(f->second.*field);
    }
    return median(values);
}

QString cell(std::optional<double> value, int decimals)
{
    return value ? QString::number(*value, 'f', decimals) : QStringLiteral("-");
}

// A peer at 0 gives "-" here, unlike the lambda of the same name in goalFigure(), which gives
// infinity so that the goal is missed.
QString ratio(std::optional<double> player, std::optional<double> peer)
{
    if (!player || !peer || *peer <= 0)
        return QStringLiteral("-");
    return QString::number(*player / *peer, 'f', 2);
}

// A column as wide as its subject's name, and at least 10.
int widthOf(const Subject& s)
{
    return std::max(10, int(s.name.size()));
}

// A ratio column, headed "/name": the first subject's figure over that subject's.
int ratioWidthOf(const Subject& s)
{
    return std::max(6, int(s.name.size()) + 1);
}

// The loops here and in printRow() must choose the same columns with the same widths, or headings
// and figures no longer line up. A negative width aligns left, a positive one right. The ratio
// columns start at index 1, as subjects[0] is the one being compared.
void printHeader(const std::vector<Subject>& subjects)
{
    QString line = QStringLiteral("%1 %2").arg("state", -8).arg("figure", -19);
    for (const Subject& s : subjects)
        line += QStringLiteral(" %1").arg(s.name, widthOf(s));
    for (size_t i = 1; i < subjects.size(); ++i) {
        if (subjects[i].compared)
            line += QStringLiteral(" %1").arg('/' + subjects[i].name, ratioWidthOf(subjects[i]));
    }
    std::printf("%s\n", qPrintable(line));
}

// The ratio columns divide one median by another; they are not medians of the ratios within each
// round.
void printRow(const std::vector<Subject>& subjects, const StateName& state, const FigureName& figure)
{
    const std::optional<double> player = medianOf(subjects[0], state.state, figure.field);
    QString line = QStringLiteral("%1 %2").arg(state.name, -8).arg(figure.name, -19);
    for (const Subject& s : subjects)
        line += QStringLiteral(" %1").arg(cell(medianOf(s, state.state, figure.field), figure.decimals), widthOf(s));
    for (size_t i = 1; i < subjects.size(); ++i) {
        if (subjects[i].compared)
            line += QStringLiteral(" %1").arg(ratio(player, medianOf(subjects[i], state.state, figure.field)),
                                              ratioWidthOf(subjects[i]));
    }
    std::printf("%s\n", qPrintable(line));
}

// "UI 180/s, engine 54/s, ...": the median of each thread label's wake-ups, busiest first.
QString threadLine(const Subject& s, State state)
{
    // Each list holds one rate per measured round, in the order of the rounds, with 0 where the
    // label was absent.
    std::map<std::string, std::vector<double>> byLabel;
    int measured = 0;
    for (const Round& r : s.rounds) {
        const auto f = r.figures.find(state);
        if (f == r.figures.end())
            continue;
        for (const auto& [label, rate] : f->second.threadWakeups) {
            std::vector<double>& values = byLabel[label];
            // With a rate of 4 in the first round, none in the second and 6 in the third, the list
            // goes from {4} to {4, 0} to {4, 0, 6}. The median is then 4; without the padding it
            // would be 5.
            values.resize(measured, 0.0);  // rounds before this one without the thread
            values.push_back(rate);
        }
        // Raised only after the labels are stored, so that within the loop it is the number of
        // measured rounds before this one.
        ++measured;
    }
    std::vector<std::pair<double, std::string>> rates;
    for (auto& [label, values] : byLabel) {
        values.resize(measured, 0.0);  // a round without the thread counts 0
        // The median has a value here: a label exists only if a measured round gave it, so
        // `measured` is at least 1 and the list is not empty.
        if (const double m = *median(values); m >= kShownThreadRate)
            rates.emplace_back(m, label);
    }
    // Sorting through reverse iterators leaves the highest rate first; equal rates fall back on
    // the label, in descending order.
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
            // Empty when the subject was not measured in this state, or when its threads all
            // stayed below kShownThreadRate.
            if (!line.isEmpty())
                std::printf("  %-15s %-8s %s\n", qPrintable(s.name), state.name, qPrintable(line));
        }
    }
}

void printNotes(const std::vector<Subject>& subjects)
{
    for (const Subject& s : subjects) {
        std::map<QString, int> counts;
        for (const Round& r : s.rounds) {
            for (const QString& note : r.notes)
                ++counts[note];
        }
        for (const auto& [note, n] : counts)
            std::printf("note: %s: %s (%d of %zu rounds)\n", qPrintable(s.name), qPrintable(note), n, s.rounds.size());
    }
}

// The lowest median of the subjects' in `state`; none when no subject has one.
std::optional<double> lowestOf(const std::vector<const Subject*>& subjects, State state, double Figures::*field)
{
    std::optional<double> lowest;
    for (const Subject* s : subjects) {
        // The lowest is sought anew for each field and state, so two goals may be held against
        // different peers.
        if (const std::optional<double> m = medianOf(*s, state, field); m && (!lowest || *m < *lowest))
            lowest = m;
    }
    return lowest;
}

// The player's figure in the terms of the goal, or none when it or what it is measured against is
// missing. With medians of 0.30 % CPU for the player and 0.20 % for mpg123, the ratio is 1.5,
// which misses a limit of 1.4.
std::optional<double> goalFigure(const PlayerColumn& column, const Goal& goal, const GoalAnchors& anchors)
{
    const std::optional<double> own = medianOf(*column.player, goal.state, goal.field);
    // A null anchor counts as one without figures, so a peer that is not there leaves the goal
    // open instead of being dereferenced.
    const auto of = [&](const Subject* s, State state) { return s ? medianOf(*s, state, goal.field) : std::nullopt; };
    // Over a peer's 0 the ratio is infinite (missed), unless the figure is 0 too.
    const auto ratio = [&](std::optional<double> theirs) -> std::optional<double> {
        // Two zeros give no ratio, and neither does a negative figure on the other side.
        if (!own || !theirs || *theirs < 0 || (*theirs == 0 && *own <= 0))
            return std::nullopt;
        return *theirs == 0 ? std::numeric_limits<double>::infinity() : *own / *theirs;
    };
    // The result may be negative and then meets any limit above 0: 0.05 less 0.07 is -0.02.
    const auto less = [&](std::optional<double> theirs) -> std::optional<double> {
        if (!own || !theirs)
            return std::nullopt;
        return *own - *theirs;
    };
    switch (goal.against) {
    case Against::Nothing: return own;
    case Against::Mpg123: return ratio(of(anchors.mpg123, goal.state));
    case Against::Skinned: return ratio(lowestOf(anchors.skinned, goal.state, goal.field));
    // The floor's round measures it only idle, so goals for the stopped player are held against
    // its idle figure as well.
    case Against::Floor: return ratio(of(anchors.titleFloor, State::Idle));
    case Against::AboveFloor: return less(of(anchors.titleFloor, State::Idle));
    // The servers at rest are measured idle: nothing runs that could be in a state.
    case Against::Rest: return less(of(anchors.rest, State::Idle));
    case Against::AboveIdle: return less(of(column.player, State::Idle));
    // `before` is null for the older build itself, which therefore gets no figure for this goal.
    case Against::Before: return ratio(of(column.before, goal.state));
    }
    // Every enumerator returns above; only a value outside them would get here.
    return std::nullopt;
}

// Names for running text, where the short forms of kStates are not needed to fit a column.
constexpr std::array kFloorStates{StateName{State::Idle, "idle"}, StateName{State::Stopped, "stopped"},
                                  StateName{State::HiddenIdle, "hidden idle"}};

// The player's idle and stopped cost as a multiple of the title floor's, and the X
// server's cost beside the floor's, for each build measured in those states.
void printFloor(const std::vector<PlayerColumn>& players, const Subject* floor)
{
    const auto f = [](std::optional<double> v) { return cell(v, 3); };
    // Without a floor, or without its idle figures, both values print as "-" and so do the
    // multiples below.
    const std::optional<double> floorCpu = floor ? medianOf(*floor, State::Idle, &Figures::cpuPercent) : std::nullopt;
    const std::optional<double> floorX = floor ? medianOf(*floor, State::Idle, &Figures::xCpuPercent) : std::nullopt;
    std::printf("\nagainst the title floor (idle %s %% CPU, X server %s %%):\n", qPrintable(f(floorCpu)),
                qPrintable(f(floorX)));
    for (const PlayerColumn& p : players) {
        QStringList parts;
        for (const StateName& state : kFloorStates) {
            const std::optional<double> cpu = medianOf(*p.player, state.state, &Figures::cpuPercent);
            // A build is seldom measured in all three states, as each way of starting it reaches
            // its own; only those it has are listed.
            if (!cpu)
                continue;
            parts << QStringLiteral("%1 %2 % = %3 x the floor, X server %4 %")
                         .arg(state.name, f(cpu), ratio(cpu, floorCpu),
                              f(medianOf(*p.player, state.state, &Figures::xCpuPercent)));
        }
        // A build with none of these states gets no line at all.
        if (!parts.isEmpty())
            std::printf("  %-17s %s\n", qPrintable(p.player->name), qPrintable(parts.join("; ")));
    }
}

}  // namespace

// Prints the comparison with the title floor first, then one row for each goal and one column for
// each build. The builds are judged independently, each from its own rounds.
void printGoals(const std::vector<PlayerColumn>& players, const GoalAnchors& anchors)
{
    printFloor(players, anchors.titleFloor);
    QString header = QStringLiteral("%1 %2").arg("goal", -38).arg("at most", 8);
    for (const PlayerColumn& p : players)
        header += QStringLiteral(" %1").arg(p.player->name, std::max(16, int(p.player->name.size())));
    std::printf("\ngoals (medians; a ratio is to the peer's figure in the same state, \"caused\" is less "
                "the servers at rest):\n%s\n",
                qPrintable(header));
    for (const Goal& goal : kGoals) {
        QString line = QStringLiteral("%1 %2").arg(goal.name, -38).arg(goal.limit, 8, 'f', goal.decimals);
        for (const PlayerColumn& p : players) {
            const std::optional<double> figure = goalFigure(p, goal, anchors);
            // The unrounded figure is compared, and the limit itself still meets the goal. So
            // 1.404 against 1.4 prints as "1.40 missed". A missing figure gets "-" and no verdict,
            // and an infinite ratio is missed.
            const QString verdict = !figure                 ? QString()
                                    : *figure <= goal.limit ? QStringLiteral(" met")
                                                            : QStringLiteral(" missed");
            // The verdict is joined on before padding, so that figure and word are aligned as one
            // text under the build's name.
            line += QStringLiteral(" %1").arg(cell(figure, goal.decimals) + verdict,
                                              std::max(16, int(p.player->name.size())));
        }
        std::printf("%s\n", qPrintable(line));
    }
}

void printReport(const std::vector<Subject>& subjects)
{
    // printRow() reads subjects[0] without a check, so an empty list has to stop here.
    if (subjects.empty())
        return;
    printHeader(subjects);
    // Each of the 7 states gives all 8 figures, 56 rows, even where no subject was measured in it;
    // those cells show "-".
    for (const StateName& state : kStates) {
        for (const FigureName& figure : kFigures)
            printRow(subjects, state, figure);
    }
    printThreads(subjects);
    printNotes(subjects);
}

}  // namespace bench
