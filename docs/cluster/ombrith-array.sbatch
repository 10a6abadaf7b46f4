#!/bin/bash
# One shard of an ombrith job in each task of a Slurm job array. Give the
# job's options after the script; each task runs in a folder of its own,
# shard-K (K its task id) under the folder sbatch was run from, which every
# node must share:
#
#   sbatch --array=0-15 ombrith-array.sbatch --png --seed 2026 /N1000 /S0
#
# The array's ids must be 0 to N - 1: ombrith takes its shard, K of N, from
# SLURM_ARRAY_TASK_ID and SLURM_ARRAY_TASK_COUNT (--shard auto). When every
# task has ended (sbatch --wait, or a job with --dependency=afterok:JOBID),
# merge in the same folder, e.g. rank the finds of all shards:
#
#   ombrith --rank shard-* > ranked.tsv
#
# OMBRITH names the program when it is not ombrith on the PATH.
#SBATCH --job-name=ombrith
#SBATCH --ntasks=1
#SBATCH --cpus-per-task=1
#SBATCH --output=slurm-%A_%a.out
set -eu
folder="shard-${SLURM_ARRAY_TASK_ID}"
mkdir -p "$folder"
cd "$folder"
exec "${OMBRITH:-ombrith}" "$@" --shard auto
