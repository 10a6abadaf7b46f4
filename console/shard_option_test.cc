/*
 * Runs ShardOfOption over tables of option values and scheduler variables, one table each for
 * plain K/N, Slurm arrays and Kubernetes Indexed Jobs. The variables come from a map in each case,
 * so the real environment of the test machine cannot change a result. Check compares the shard for
 * accepted values, and the form and content of the message for refused ones.
 */
#include "console/shard_option.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using Variables = std::map<std::string, std::string>;

// The lookup refers to the map without copying it, so the map must outlive it; in Check the case
// holds it for the whole call. A name not in the map reads as unset, while one mapped to "" reads
// as set but empty.
VariableLookup LookupIn(const Variables& variables) {
  return [&variables](const std::string& name) -> std::optional<std::string> {
    const auto found = variables.find(name);
    if (found == variables.end()) return std::nullopt;
    return found->second;
  };
}

// With a shard given, errorNames is not looked at and the error must be empty; without one,
// errorNames need only be some part of the message.
struct Case {
  std::string value;
  Variables variables;
  std::optional<Shard> shard;  ///< none: refused
  std::string errorNames;      ///< what the refusal must name
};

// Uses EXPECT throughout, so one failing case does not hide those after it. The option and its
// variables are joined in where, which tells the failing row of a table apart.
void Check(const Case& c) {
  const auto [shard, error] = ShardOfOption(c.value, LookupIn(c.variables));
  std::string where = "--shard " + c.value;
  for (const auto& [name, value] : c.variables) where += " " + name + "=" + value;
  EXPECT_EQ(shard, c.shard) << where;
  if (c.shard) {
    EXPECT_EQ(error, "") << where;
  } else {
    // rfind from position 0 can match only at the start, so this tests that the message begins
    // with the option's name.
    EXPECT_EQ(error.rfind("--shard ", 0), 0u) << where << ": " << error;
    EXPECT_NE(error.find(c.errorNames), std::string::npos) << where << ": " << error;
    // The header promises a refusal of one line.
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
}

}  // namespace

TEST(ShardOption, GivenAsKOfN) {
  // The largest pair accepted is 999999999/1000000000; one more in N passes kMostShards and is
  // refused. "4/4" fails because K must stay below N, and "automatic" because only the exact word
  // "auto" selects the schedulers. "auto/0" is refused for its count although a job index is set.
  const std::vector<Case> cases = {
      {"0/1", {}, Shard{0, 1}, ""},
      {"3/4", {}, Shard{3, 4}, ""},
      {"999999999/1000000000", {}, Shard{999999999, 1000000000}, ""},
      // Scheduler variables do not matter when K/N is given.
      {"1/2", {{"SLURM_ARRAY_TASK_ID", "7"}}, Shard{1, 2}, ""},
      {"4/4", {}, std::nullopt, "\"4/4\": needs K/N"},
      {"0/0", {}, std::nullopt, "needs K/N"},
      {"-1/4", {}, std::nullopt, "needs K/N"},
      {"1", {}, std::nullopt, "needs K/N"},
      {"1/", {}, std::nullopt, "needs K/N"},
      {"/4", {}, std::nullopt, "needs K/N"},
      {"1/4/5", {}, std::nullopt, "needs K/N"},
      {" 1/4", {}, std::nullopt, "needs K/N"},
      {"1.0/4", {}, std::nullopt, "needs K/N"},
      {"0x1/4", {}, std::nullopt, "needs K/N"},
      {"1/1000000001", {}, std::nullopt, "needs K/N"},
      {"", {}, std::nullopt, "needs K/N"},
      {"automatic", {}, std::nullopt, "needs K/N"},
      {"auto/0", {{"JOB_COMPLETION_INDEX", "0"}}, std::nullopt, "needs K/N"},
  };
  for (const Case& c : cases) Check(c);
}

TEST(ShardOption, FromSlurmArrays) {
  // Accepted rows pin the arithmetic: ID 12 from MIN 10 to MAX 13 is (12 - 10) / 1 = 2 of 13 - 10
  // + 1 = 4, and ID 8 by step 4 is 8 / 4 = 2 of 4, whether MAX is 12 or 15. Each refused row
  // breaks one rule, and its text shows which check answered: ID 2 below MIN 3 is no index of the
  // array, while ID 6 passes that test and fails against MAX 5.
  const std::vector<Case> cases = {
      // sbatch --array=0-3
      {"auto", {{"SLURM_ARRAY_TASK_ID", "2"}, {"SLURM_ARRAY_TASK_COUNT", "4"}, {"SLURM_ARRAY_TASK_MIN", "0"},
                {"SLURM_ARRAY_TASK_MAX", "3"}}, Shard{2, 4}, ""},
      // An array from 1: K counts from its least index.
      {"auto", {{"SLURM_ARRAY_TASK_ID", "5"}, {"SLURM_ARRAY_TASK_COUNT", "5"}, {"SLURM_ARRAY_TASK_MIN", "1"},
                {"SLURM_ARRAY_TASK_MAX", "5"}}, Shard{4, 5}, ""},
      // Without COUNT, MIN and MAX give it.
      {"auto", {{"SLURM_ARRAY_TASK_ID", "12"}, {"SLURM_ARRAY_TASK_MIN", "10"}, {"SLURM_ARRAY_TASK_MAX", "13"}},
       Shard{2, 4}, ""},
      // Without MIN, indexes count from 0.
      {"auto", {{"SLURM_ARRAY_TASK_ID", "1"}, {"SLURM_ARRAY_TASK_COUNT", "3"}}, Shard{1, 3}, ""},
      // --array=0-15:4 runs 0, 4, 8 and 12: four shards.
      {"auto", {{"SLURM_ARRAY_TASK_ID", "8"}, {"SLURM_ARRAY_TASK_COUNT", "4"}, {"SLURM_ARRAY_TASK_MIN", "0"},
                {"SLURM_ARRAY_TASK_MAX", "12"}, {"SLURM_ARRAY_TASK_STEP", "4"}}, Shard{2, 4}, ""},
      {"auto", {{"SLURM_ARRAY_TASK_ID", "8"}, {"SLURM_ARRAY_TASK_MIN", "0"}, {"SLURM_ARRAY_TASK_MAX", "15"},
                {"SLURM_ARRAY_TASK_STEP", "4"}}, Shard{2, 4}, ""},
      {"auto/4", {{"SLURM_ARRAY_TASK_ID", "3"}, {"SLURM_ARRAY_TASK_COUNT", "4"}}, Shard{3, 4}, ""},
      {"auto/5", {{"SLURM_ARRAY_TASK_ID", "3"}, {"SLURM_ARRAY_TASK_COUNT", "4"}}, std::nullopt, "not 5"},
      {"auto", {{"SLURM_ARRAY_TASK_ID", "x"}, {"SLURM_ARRAY_TASK_COUNT", "4"}}, std::nullopt,
       "SLURM_ARRAY_TASK_ID=\"x\" is not a whole number"},
      {"auto", {{"SLURM_ARRAY_TASK_ID", "1"}, {"SLURM_ARRAY_TASK_COUNT", "-4"}}, std::nullopt,
       "SLURM_ARRAY_TASK_COUNT=\"-4\""},
      {"auto", {{"SLURM_ARRAY_TASK_ID", "1"}}, std::nullopt, "SLURM_ARRAY_TASK_COUNT"},
      {"auto", {{"SLURM_ARRAY_TASK_ID", "4"}, {"SLURM_ARRAY_TASK_COUNT", "4"}}, std::nullopt, "task 4 of 4"},
      {"auto", {{"SLURM_ARRAY_TASK_ID", "0"}, {"SLURM_ARRAY_TASK_COUNT", "0"}}, std::nullopt, "task 0 of 0"},
      {"auto", {{"SLURM_ARRAY_TASK_ID", "2"}, {"SLURM_ARRAY_TASK_MIN", "3"}, {"SLURM_ARRAY_TASK_MAX", "5"}},
       std::nullopt, "not an index of the array"},
      {"auto", {{"SLURM_ARRAY_TASK_ID", "6"}, {"SLURM_ARRAY_TASK_MIN", "3"}, {"SLURM_ARRAY_TASK_MAX", "5"}},
       std::nullopt, "SLURM_ARRAY_TASK_MAX=5 is below"},
      {"auto", {{"SLURM_ARRAY_TASK_ID", "5"}, {"SLURM_ARRAY_TASK_MIN", "0"}, {"SLURM_ARRAY_TASK_MAX", "15"},
                {"SLURM_ARRAY_TASK_STEP", "4"}}, std::nullopt, "not an index of the array"},
      {"auto", {{"SLURM_ARRAY_TASK_ID", "4"}, {"SLURM_ARRAY_TASK_MIN", "0"}, {"SLURM_ARRAY_TASK_MAX", "8"},
                {"SLURM_ARRAY_TASK_STEP", "0"}}, std::nullopt, "SLURM_ARRAY_TASK_STEP=0"},
      // --array=1,3,7-9: five tasks that no step spreads evenly.
      {"auto", {{"SLURM_ARRAY_TASK_ID", "7"}, {"SLURM_ARRAY_TASK_COUNT", "5"}, {"SLURM_ARRAY_TASK_MIN", "1"},
                {"SLURM_ARRAY_TASK_MAX", "9"}}, std::nullopt, "SLURM_ARRAY_TASK_COUNT=5 disagrees"},
  };
  for (const Case& c : cases) Check(c);
}

TEST(ShardOption, FromKubernetesIndexedJobs) {
  // An index of 7 is the last that a count of 8 allows. Slurm's COUNT without its ID selects no
  // scheduler, even with auto/4. In the first row with both schedulers, plain auto works because
  // the job index borrows Slurm's count of 2, and both give 1/2; in the last row the indexes 1 and
  // 0 differ, and the message must name both shards.
  const std::vector<Case> cases = {
      {"auto/8", {{"JOB_COMPLETION_INDEX", "0"}}, Shard{0, 8}, ""},
      {"auto/8", {{"JOB_COMPLETION_INDEX", "7"}}, Shard{7, 8}, ""},
      {"auto/8", {{"JOB_COMPLETION_INDEX", "8"}}, std::nullopt, "JOB_COMPLETION_INDEX=8 is not below"},
      {"auto/8", {{"JOB_COMPLETION_INDEX", ""}}, std::nullopt, "JOB_COMPLETION_INDEX=\"\" is not a whole number"},
      {"auto", {{"JOB_COMPLETION_INDEX", "3"}}, std::nullopt, "give it as --shard auto/N"},
      {"auto", {}, std::nullopt, "neither SLURM_ARRAY_TASK_ID (Slurm) nor JOB_COMPLETION_INDEX"},
      {"auto/4", {{"SLURM_ARRAY_TASK_COUNT", "4"}}, std::nullopt, "neither"},
      // Both schedulers: they must agree.
      {"auto", {{"JOB_COMPLETION_INDEX", "1"}, {"SLURM_ARRAY_TASK_ID", "1"}, {"SLURM_ARRAY_TASK_COUNT", "2"}},
       Shard{1, 2}, ""},
      {"auto/2", {{"JOB_COMPLETION_INDEX", "0"}, {"SLURM_ARRAY_TASK_ID", "1"}, {"SLURM_ARRAY_TASK_COUNT", "2"}},
       std::nullopt, "SLURM_ARRAY_TASK_ID gives shard 1/2 and JOB_COMPLETION_INDEX gives 0/2"},
  };
  for (const Case& c : cases) Check(c);
}
