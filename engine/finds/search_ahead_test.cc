#include "engine/finds/search_ahead.h"

#include <bit>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "engine/finds/search.h"
#include "engine/finds/test_support.h"
#include "engine/map/escape_dispatch.h"
#include "engine/map/quadratic_map.h"

namespace {

/// The look-ahead widths this processor can run.
std::vector<RenderKernel> AheadKernels() {
  std::vector<RenderKernel> kernels;
  for (RenderKernel k : {RenderKernel::kSse2, RenderKernel::kAvx2, RenderKernel::kAvx512})
    if (KernelSupported(k)) kernels.push_back(k);
  return kernels;
}

std::string Bits(double d) {
  char text[24];
  snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(std::bit_cast<uint64_t>(d)));
  return text;
}

/// Everything about the engine that a run may leave for others to see; equal
/// only when equal bit for bit.
struct Snapshot {
  uint32_t generator = 0;
  CoefficientSet set;
  uint64_t x = 0, y = 0;
  int32_t count = 0, pictures = 0;
  bool operator==(const Snapshot& o) const {
    return generator == o.generator && memcmp(&set, &o.set, sizeof set) == 0 && x == o.x && y == o.y &&
           count == o.count && pictures == o.pictures;
  }
};

Snapshot SnapshotOf(const RunState& s) {
  return Snapshot{
      s.generator,      s.currentSet,  std::bit_cast<uint64_t>(s.orbitX), std::bit_cast<uint64_t>(s.orbitY),
      s.iterationCount, s.fractalCount};
}

/// A search as a run entry sets it up: settings, state, messages to the fake
/// screen and the fake stop poll.
struct Search {
  EngineSettings settings;
  RunState state;
  FakeFrontEnd front;

  void Run() {
    const EngineHooks hooks = front.Hooks();
    const MessageSink messages = front.Messages(settings);
    SearchRandom(SearchContext{settings, messages, hooks.StopRequested}, state);
  }
};

std::string ToString(const Snapshot& s) {
  std::string text = "gen " + std::to_string(s.generator) + " set";
  for (double a : s.set.a) text.append(" ").append(Bits(a));
  text.append(" orbit ").append(Bits(std::bit_cast<double>(s.x)));
  text.append(" ").append(Bits(std::bit_cast<double>(s.y)));
  text.append(" count ").append(std::to_string(s.count));
  text.append(" pictures ").append(std::to_string(s.pictures));
  return text;
}

/// One entry of a run's trace: what happened and the engine then.
struct Event {
  std::string what;
  Snapshot state;
  bool operator==(const Event&) const = default;
};

/// Text as a trace keeps it: each run of digits, which may tell the time a
/// picture took, becomes one '#', so that a slow moment on a busy machine
/// changes nothing.
std::string Timeless(const char* text) {
  std::string kept;
  for (const char* p = text; *p != '\0'; ++p) {
    const bool digit = *p >= '0' && *p <= '9';
    if (!digit) {
      kept.push_back(*p);
    } else if (kept.empty() || kept.back() != '#') {
      kept.push_back('#');
    }
  }
  return kept;
}

/// How one search went: the stop polls (how many in a row saw the same
/// generator, picture count and number of texts shown), each text shown (with
/// the whole engine state, which RenderFractal's own messages show at render
/// time), and the state at return.
std::vector<Event> TracedRun(Search& search) {
  const RunState& state = search.state;
  std::vector<Event> trace;
  struct PollSeen {
    uint32_t generator;
    int32_t pictures;
    size_t shown;
    bool operator==(const PollSeen&) const = default;
  } last{};
  long inARow = 0;
  size_t textsShown = 0;
  auto endPolls = [&] {
    if (inARow > 0)
      trace.push_back({std::to_string(inARow) + " polls at gen " + std::to_string(last.generator) +
                           " pictures " + std::to_string(last.pictures) + " shown " +
                           std::to_string(last.shown),
                       Snapshot{}});
    inARow = 0;
  };
  std::function<bool()>& stopHook = search.front.stopHook;
  const auto previousStop = stopHook;
  stopHook = [&] {
    const PollSeen seen{state.generator, state.fractalCount, textsShown};
    if (inARow > 0 && !(seen == last)) endPolls();
    last = seen;
    ++inARow;
    return previousStop && previousStop();
  };
  search.front.screenHook = [&](const char* text) {
    endPolls();
    ++textsShown;
    trace.push_back({"text " + Timeless(text), SnapshotOf(state)});
  };
  search.Run();
  endPolls();
  stopHook = previousStop;
  search.front.screenHook = nullptr;
  trace.push_back({"return", SnapshotOf(state)});
  return trace;
}

/// Where two traces part, for the failure message.
std::string FirstDifference(const std::vector<Event>& a, const std::vector<Event>& b) {
  size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  if (i == a.size() && i == b.size()) return "none";
  auto show = [](const std::vector<Event>& t, size_t i) {
    return i < t.size() ? "\"" + t[i].what + "\" " + ToString(t[i].state) : std::string("(end)");
  };
  return "entry " + std::to_string(i) + ": plain " + show(a, i) + ", look-ahead " + show(b, i);
}

/// The pictures a run wrote, by name and digest; then removes them.
std::vector<std::string> TakePictures() {
  std::vector<std::string> pictures;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    pictures.push_back(entry.path().filename().string() + " " + Sha256Hex(ReadFile(entry.path().string())));
    std::filesystem::remove(entry.path());
  }
  std::sort(pictures.begin(), pictures.end());
  return pictures;
}

/// A fresh search with small pictures and a seed.
Search FreshSearch(uint32_t seed, int32_t countLimit) {
  Search search;
  search.settings.width = 4;
  search.settings.height = 3;
  search.settings.countLimit = countLimit;
  search.state.generator = seed;
  return search;
}

/// Traces of a run, and of a second run in the same process after it (which
/// may begin with a candidate part-way), by one search kernel; the stop hook
/// answers true at its stopAt-th call in the first run (never when 0).
struct TwoRuns {
  std::vector<Event> first, second;
  std::vector<std::string> firstPictures, secondPictures;
  bool operator==(const TwoRuns&) const = default;
};

TwoRuns RunTwice(RenderKernel kernel, uint32_t seed, int32_t countLimit, long stopAt) {
  Search search = FreshSearch(seed, countLimit);
  search.settings.searchKernel = kernel;
  TwoRuns runs;
  long polls = 0;
  search.front.stopHook = [&] { return ++polls == stopAt; };
  runs.first = TracedRun(search);
  runs.firstPictures = TakePictures();
  search.front.stopHook = nullptr;
  runs.second = TracedRun(search);
  runs.secondPictures = TakePictures();
  return runs;
}

void ExpectSameRuns(const TwoRuns& plain, const TwoRuns& ahead, const std::string& what) {
  EXPECT_TRUE(plain.first == ahead.first)
      << what << ", first run: " << FirstDifference(plain.first, ahead.first);
  EXPECT_EQ(plain.firstPictures, ahead.firstPictures) << what;
  EXPECT_TRUE(plain.second == ahead.second)
      << what << ", second run: " << FirstDifference(plain.second, ahead.second);
  EXPECT_EQ(plain.secondPictures, ahead.secondPictures) << what;
}

class SearchAheadTest : public EngineTest {};

TEST_F(SearchAheadTest, RunsMatchThePlainLoopForManySeedsAndLimits) {
  for (RenderKernel kernel : AheadKernels()) {
    for (uint32_t seed = 0; seed < 300; ++seed) {
      const int32_t limit = 1 + static_cast<int32_t>(seed % 3);
      const TwoRuns plain = RunTwice(RenderKernel::kScalar, seed, limit, 0);
      ASSERT_EQ(plain.first.back().state.pictures, limit);
      const TwoRuns ahead = RunTwice(kernel, seed, limit, 0);
      ExpectSameRuns(plain, ahead,
                     "kernel " + std::string(KernelName(kernel)) + " seed " + std::to_string(seed));
      if (HasFailure()) return;
    }
  }
}

TEST_F(SearchAheadTest, AStopAtAnyPollLeavesThePlainLoopsStateAndTheNextRunGoesOnAlike) {
  for (uint32_t seed : {1u, 5u, 77u, 1234u, 99999u}) {
    // The polls of a whole plain run; those followed by a draw's message are
    // the polls right at a draw.
    Search search = FreshSearch(seed, 2);
    search.settings.searchKernel = RenderKernel::kScalar;
    const std::vector<Event> whole = TracedRun(search);
    TakePictures();
    std::vector<long> stops;
    long poll = 0;
    for (size_t i = 0; i < whole.size(); ++i) {
      long inARow = 0;
      if (sscanf(whole[i].what.c_str(), "%ld polls", &inARow) != 1) continue;
      const long first = poll + 1;
      poll += inARow;
      // The last poll of a group followed by a draw's message is right at a
      // draw; the next one is the first step after it.
      const bool atDraw = i + 1 < whole.size() && whole[i + 1].what.rfind("text Thinking...", 0) == 0;
      if (atDraw && (i % 7 == 0 || poll < 200)) {
        stops.push_back(poll);
        stops.push_back(poll + 1);
      }
      if (inARow > 2 && i % 13 == 0) stops.push_back(first + (inARow * 3) / 5);  // part-way
    }
    for (long s = 1; s <= 20; ++s) stops.push_back(s);
    stops.push_back(poll);  // the last poll, at the count limit
    ASSERT_GT(poll, 100) << "the seed's run is too short to stop part-way";
    for (long stopAt : stops) {
      const TwoRuns plain = RunTwice(RenderKernel::kScalar, seed, 2, stopAt);
      for (RenderKernel kernel : AheadKernels()) {
        ExpectSameRuns(plain, RunTwice(kernel, seed, 2, stopAt),
                       "kernel " + std::string(KernelName(kernel)) + " seed " + std::to_string(seed) +
                           " stop at " + std::to_string(stopAt));
        if (HasFailure()) return;
      }
    }
  }
}

TEST_F(SearchAheadTest, EachLaneResolvesItsOwnCoefficientsAsThePlainStepsDo) {
  // x' = x + c walks out along the axis (see the TestCandidate tests), each
  // lane with its own c: escapes at the borders of the accepted window, one
  // that never escapes and one whose orbit is NaN from the first step.
  const double kNaN = std::numeric_limits<double>::quiet_NaN();
  const double cs[] = {10.001, 10.0, 1.001002, 1.0000001, 0.0, kNaN, 2.5e5, -3.0};
  for (RenderKernel kernel : AheadKernels()) {
    SearchAhead::State state;
    state.generator = 1;
    const int lanes = AheadLanes(kernel);
    std::vector<CoefficientSet> sets;
    for (int lane = 0; lane < lanes; ++lane) {
      CoefficientSet set;
      set.a[0] = cs[lane % std::size(cs)];
      set.a[1] = 1.0;
      sets.push_back(set);
      for (int i = 0; i < 12; ++i) state.a[i][lane] = set.a[i];
      state.candidate[lane] = state.drawn++;
      state.outcomes.emplace_back();
    }
    for (int lane = 0; lane < lanes; ++lane) {
      const CandidateOutcome& o = state.outcomes[lane];
      if (!o.resolved) AdvanceAhead(kernel, state, lane);
      ASSERT_TRUE(o.resolved);
      double x = 0, y = 0;
      int32_t count = 0, steps = 0;
      do {
        StepMap(sets[lane], x, y, count);
        TestCandidate(x, y, count);
        ++steps;
      } while (count != kNoCandidate && count != kAccepted);
      const std::string what = "kernel " + std::string(KernelName(kernel)) + " lane " + std::to_string(lane);
      EXPECT_EQ(o.steps, steps) << what;
      EXPECT_EQ(o.accepted, count == kAccepted) << what;
      EXPECT_EQ(Bits(o.x), Bits(x)) << what;
      EXPECT_EQ(Bits(o.y), Bits(y)) << what;
    }
  }
}

}  // namespace
