// --shard: which part of a job split in shards this process runs, given as
// K/N or read from a cluster scheduler's variables (--shard auto, auto/N).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "engine/map/shard.h"

/// The value of an environment variable by its name; none when unset.
using VariableLookup = std::function<std::optional<std::string>(const std::string& name)>;

/// The process's own environment, as getenv sees it.
VariableLookup ProcessEnvironment();

/// Most shards a job is split in.
constexpr int64_t kMostShards = 1'000'000'000;

/// The shard --shard's value names, or what is wrong with it (one line
/// naming the value or the variable, without "ombrith: "):
/// - "K/N": shard K of N, whole numbers, 0 <= K < N, 1 <= N;
/// - "auto": from Slurm's array variables (SLURM_ARRAY_TASK_ID with
///   SLURM_ARRAY_TASK_COUNT, or SLURM_ARRAY_TASK_MIN and _MAX, and _STEP
///   when the array has one: K = (ID - MIN) / STEP);
/// - "auto/N": as auto, N the count, which Slurm's variables must agree
///   with; a Kubernetes Indexed Job gives K as JOB_COMPLETION_INDEX and no
///   count, so it needs this form. When both schedulers' variables are set
///   they must name the same shard.
std::pair<std::optional<Shard>, std::string> ShardOfOption(const std::string& value,
                                                           const VariableLookup& lookup);

/// "K/N", as --shard takes it.
std::string ShardText(const Shard& shard);
