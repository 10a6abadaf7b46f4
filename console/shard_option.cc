/*
 * Turns the value of --shard into a shard or a one-line refusal. ShardOfOption splits the value at
 * its first slash and reads the count; a plain K/N is finished there, while auto goes on to
 * AutoShard, which derives the shard from the variables of Slurm, Kubernetes or both. The helpers
 * for the two schedulers return none on failure and leave the reason in a shared Variables object,
 * which AutoShard checks before it trusts either result. The environment is reached only through
 * the lookup passed in.
 */
#include "console/shard_option.h"

#include <cstdlib>

#include "engine/files/whole_number.h"

namespace {

// Slurm's job array variables, and Kubernetes' index of an Indexed Job.
constexpr const char* kSlurmId = "SLURM_ARRAY_TASK_ID";
constexpr const char* kSlurmCount = "SLURM_ARRAY_TASK_COUNT";
constexpr const char* kSlurmMin = "SLURM_ARRAY_TASK_MIN";
constexpr const char* kSlurmMax = "SLURM_ARRAY_TASK_MAX";
constexpr const char* kSlurmStep = "SLURM_ARRAY_TASK_STEP";
constexpr const char* kJobIndex = "JOB_COMPLETION_INDEX";

/// A shard, or what is wrong, as ShardOfOption answers.
using Found = std::pair<std::optional<Shard>, std::string>;

Found Wrong(std::string what) { return {std::nullopt, "--shard " + std::move(what)}; }

/// Reads the scheduler's variables: each read is a number or an error.
class Variables {
 public:
  // Keeps a reference to lookup, which must outlive this object; the option's text is copied.
  Variables(const std::string& option, const VariableLookup& lookup) : option_(option), lookup_(lookup) {}

  // A variable set to nothing still counts as set, so Number refuses it instead of a default
  // taking its place.
  bool Has(const char* name) const { return lookup_(name).has_value(); }

  /// The variable's whole number (0 to 2^32 - 1), or none with error() set.
  std::optional<int64_t> Number(const char* name) {
    const std::optional<std::string> text = lookup_(name);
    if (!text) return Fail(std::string(name) + " is not set");
    uint64_t value = 0;
    // The 32-bit limit keeps the differences and the + 1 in SlurmShard far from overflowing
    // int64_t.
    if (!ParseWholeNumber(*text, 0, UINT32_MAX, value))
      return Fail(std::string(name) + "=\"" + *text + "\" is not a whole number");
    return static_cast<int64_t>(value);
  }

  // Only the first reason is kept, as later ones may just follow from it. The nullopt returned
  // lets a caller fail in one statement, whatever optional it returns.
  std::nullopt_t Fail(const std::string& why) {
    if (error_.empty()) error_ = option_ + ": " + why;
    return std::nullopt;
  }
  const std::string& error() const { return error_; }

 private:
  std::string option_;
  const VariableLookup& lookup_;
  std::string error_;
};

/// Slurm's array task as a shard. Arrays with a step (0-15:4) count their
/// tasks by it: K = (ID - MIN) / STEP, N = COUNT, or (MAX - MIN) / STEP + 1
/// when COUNT is missing. An array that lists its indexes irregularly
/// (1,3,7-9) has a COUNT that no step matches, and is refused rather than
/// split with gaps.
std::optional<Shard> SlurmShard(Variables& v) {
  const std::optional<int64_t> id = v.Number(kSlurmId);
  const std::optional<int64_t> least = v.Has(kSlurmMin) ? v.Number(kSlurmMin) : std::optional<int64_t>(0);
  const std::optional<int64_t> step = v.Has(kSlurmStep) ? v.Number(kSlurmStep) : std::optional<int64_t>(1);
  if (!id || !least || !step) return std::nullopt;
  // Must come before the remainder below, which would divide by zero.
  if (*step < 1) return v.Fail(std::string(kSlurmStep) + "=0 is no step");
  // With MIN=0 and STEP=4, ID 5 leaves remainder 1 and is refused, while ID 8 passes as the third
  // task.
  if (*id < *least || (*id - *least) % *step != 0)
    return v.Fail(std::string(kSlurmId) + "=" + std::to_string(*id) + " is not an index of the array from " +
                  kSlurmMin + "=" + std::to_string(*least) + " by " + std::to_string(*step));
  std::optional<int64_t> span;  // the count MIN, MAX and STEP give
  if (v.Has(kSlurmMax)) {
    const std::optional<int64_t> most = v.Number(kSlurmMax);
    if (!most) return std::nullopt;
    // ID is at least MIN by now, so this also rules out a MAX below MIN and keeps span at 1 or
    // more.
    if (*most < *id)
      return v.Fail(std::string(kSlurmMax) + "=" + std::to_string(*most) + " is below " + kSlurmId + "=" +
                    std::to_string(*id));
    // The division rounds down, so MAX may be the last index run or the end of the range asked
    // for: 0 to 12 by 4 and 0 to 15 by 4 both give 4.
    span = (*most - *least) / *step + 1;
  }
  std::optional<int64_t> count = span;
  // COUNT is read even when span is known, so that the two can be compared.
  if (v.Has(kSlurmCount) || !span) {
    if (!v.Has(kSlurmCount) && !v.Has(kSlurmMin))
      return v.Fail(std::string(kSlurmCount) + " (or " + kSlurmMin + " and " + kSlurmMax + ") is not set");
    count = v.Number(kSlurmCount);
    if (!count) return std::nullopt;
    // The list 1,3,7-9 has MIN=1, MAX=9 and no step: span is 9 but COUNT is 5, so it is refused.
    if (span && *span != *count)
      return v.Fail(std::string(kSlurmCount) + "=" + std::to_string(*count) + " disagrees with " + kSlurmMin +
                    ", " + kSlurmMax + " and the step, which give " + std::to_string(*span) +
                    " tasks: an array of listed indexes cannot be split evenly");
  }
  const int64_t index = (*id - *least) / *step;
  // A count from MAX is above index already; this catches a COUNT given alone that is 0 or too
  // small, such as ID=4 with COUNT=4.
  if (*count < 1 || index >= *count)
    return v.Fail(std::string(kSlurmId) + "=" + std::to_string(*id) + " is task " + std::to_string(index) +
                  " of " + std::to_string(*count));
  return Shard{index, *count};
}

/// A Kubernetes Indexed Job's completion index as shard of count.
std::optional<Shard> JobIndexShard(Variables& v, int64_t count) {
  const std::optional<int64_t> index = v.Number(kJobIndex);
  if (!index) return std::nullopt;
  if (*index >= count)
    return v.Fail(std::string(kJobIndex) + "=" + std::to_string(*index) + " is not below the count " +
                  std::to_string(count));
  return Shard{*index, count};
}

/// --shard auto or auto/N (count given).
Found AutoShard(const std::string& value, std::optional<int64_t> count, const VariableLookup& lookup) {
  Variables v("--shard " + value, lookup);
  // Only the variables that tell which task this is select a scheduler; a count alone does not.
  const bool slurm = v.Has(kSlurmId), job = v.Has(kJobIndex);
  if (!slurm && !job)
    return {std::nullopt, "--shard " + value + ": neither " + kSlurmId + " (Slurm) nor " + kJobIndex +
                              " (Kubernetes) is set"};
  std::optional<Shard> fromSlurm, fromJob;
  if (slurm) {
    fromSlurm = SlurmShard(v);
    // The mismatch is only recorded here; the check of v.error() below turns it into the refusal.
    if (fromSlurm && count && fromSlurm->count != *count)
      v.Fail("Slurm's array has " + std::to_string(fromSlurm->count) + " tasks, not " + std::to_string(*count));
  }
  if (job) {
    if (!count) {
      // When Slurm's variables are set too, its count serves for the job index. If they failed,
      // their error is already recorded and the index is left unread.
      if (!slurm) v.Fail(std::string(kJobIndex) + " is set, and the count is not: give it as --shard auto/N");
      count = fromSlurm ? std::optional<int64_t>(fromSlurm->count) : std::nullopt;
    }
    if (count) fromJob = JobIndexShard(v, *count);
  }
  if (!v.error().empty()) return {std::nullopt, v.error()};
  // Both shards have the same count by now, so only their indexes can differ.
  if (fromSlurm && fromJob && !(*fromSlurm == *fromJob))
    return {std::nullopt, "--shard " + value + ": " + kSlurmId + " gives shard " + ShardText(*fromSlurm) +
                              " and " + kJobIndex + " gives " + ShardText(*fromJob)};
  return {fromSlurm ? fromSlurm : fromJob, {}};
}

}  // namespace

VariableLookup ProcessEnvironment() {
  return [](const std::string& name) -> std::optional<std::string> {
    // The value is copied at once, since a later change to the environment may invalidate getenv's
    // pointer.
    const char* value = getenv(name.c_str());
    if (value == nullptr) return std::nullopt;
    return std::string(value);
  };
}

std::string ShardText(const Shard& shard) {
  return std::to_string(shard.index) + "/" + std::to_string(shard.count);
}

std::pair<std::optional<Shard>, std::string> ShardOfOption(const std::string& value,
                                                           const VariableLookup& lookup) {
  const std::string needs = "\"" + value + "\": needs K/N (whole numbers, 0 <= K < N), auto or auto/N";
  const size_t slash = value.find('/');
  // Without a slash, find gives npos and substr takes the whole value, so "auto" arrives here
  // complete.
  const std::string first = value.substr(0, slash);
  std::optional<int64_t> count;
  if (slash != std::string::npos) {
    uint64_t n = 0;
    // Everything after the first slash must be N, so "1/4/5" fails on "4/5". A count of 0 is
    // refused here, before auto looks at any variable.
    if (!ParseWholeNumber(value.substr(slash + 1), 1, kMostShards, n)) return Wrong(needs);
    count = static_cast<int64_t>(n);
  }
  if (first == "auto") return AutoShard(value, count, lookup);
  uint64_t k = 0;
  // Without a count a bare "1" is refused, and the order of the tests keeps *count from being read
  // when there is none.
  if (!count || !ParseWholeNumber(first, 0, kMostShards, k) || static_cast<int64_t>(k) >= *count)
    return Wrong(needs);
  return {Shard{static_cast<int64_t>(k), *count}, {}};
}
