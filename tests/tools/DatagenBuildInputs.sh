#!/bin/bash
# The build runs the data generator when one of its inputs changes, not when
# a change in LLF relinks it. Dry runs of the data folder's build (ninja -n)
# with one file made newer at a time, its time put back afterwards:
# - an LLF source relinks the generator but does not run it;
# - a generator source and a data file run it.
# The dry runs read a copy of build.ninja under another name: ninja stops a
# dry run at the step that would regenerate its own build file, which the
# build's globbed folders always ask for.
# usage: DatagenBuildInputs.sh NINJA BUILD_FOLDER SOURCE_FOLDER
set -u
ninja=$1 build=$2 source=$3
keep=$(mktemp) || exit 1
plan_file=$(mktemp -p "$build" .datagen-dry-run-XXXXXX.ninja) || exit 1
trap 'rm -f "$keep" "$plan_file"' EXIT
cp "$build/build.ninja" "$plan_file" || exit 1

# plan: what a build of the data folder would do now.
plan() {
  "$ninja" -C "$build" -f "$(basename "$plan_file")" -n data_folder
}

# dry_run FILE: the plan with FILE newer.
dry_run() {
  touch -r "$1" "$keep" && touch "$1" || exit 1
  plan
  touch -r "$keep" "$1"
}

plan=$(plan) || exit 1
if grep -q "Generating the data folder" <<<"$plan"; then
  echo "SKIP: the build tree is not up to date"
  exit 77
fi

failed=0
plan=$(dry_run "$source/llf/Src/core/Random.cpp")
echo "after an LLF source changes:"
echo "$plan"
if ! grep -q "Linking CXX executable bin/datagen" <<<"$plan"; then
  echo "FAIL: the generator is not relinked"
  failed=1
fi
if grep -q "Generating the data folder" <<<"$plan"; then
  echo "FAIL: the generator runs after an LLF-only change"
  failed=1
fi
for input in tools/datagen/Src/Report.cpp data/scripts/strings.xml; do
  plan=$(dry_run "$source/$input")
  if ! grep -q "Generating the data folder" <<<"$plan"; then
    echo "after $input changes:"
    echo "$plan"
    echo "FAIL: the generator does not run after $input changes"
    failed=1
  fi
done
exit $failed
