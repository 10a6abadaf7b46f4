// The published reference figures: whole files, byte for byte, for specific
// runs given by their options and for random runs from a known seed.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "console/options.h"
#include "engine/finds/engine.h"
#include "engine/finds/test_support.h"

namespace {

// Splits a tab-separated file of TESTDATA_DIR into rows of cells and drops its first line. A file
// that cannot be opened gives no rows, just as one with only a header does, so the tests assert
// that there are rows before they loop.
std::vector<std::vector<std::string>> ReadTable(const std::string& name) {
  std::ifstream in(std::string(TESTDATA_DIR) + "/" + name);
  std::vector<std::vector<std::string>> rows;
  std::string line;
  std::getline(in, line);  // header
  while (std::getline(in, line)) {
    std::vector<std::string> fields;
    std::istringstream cells(line);
    std::string cell;
    while (std::getline(cells, cell, '\t')) fields.push_back(cell);
    rows.push_back(fields);
  }
  return rows;
}

class ReferenceVectors : public EngineTest {};

}  // namespace

TEST_F(ReferenceVectors, SpecificRunsGiveThePublishedFiles) {
  const auto rows = ReadTable("renders.tsv");
  ASSERT_FALSE(rows.empty());
  WriteFile("chroma.map", ReadFile(std::string(TESTDATA_DIR) + "/chroma.map"));
  for (const auto& row : rows) {
    // The fixture's engine serves every row, so its settings start afresh here; otherwise one
    // row's options would carry over into the next.
    engine.settings = EngineSettings{};
    std::vector<std::string> args{"ombrith"};
    std::istringstream words(row[0]);
    for (std::string w; words >> w;) args.push_back(w);
    // Filled only once args is complete: argv points into its strings, and a later push_back could
    // move them.
    std::vector<const char*> argv;
    for (const auto& a : args) argv.push_back(a.c_str());
    ASSERT_EQ(ParseCommandLine(static_cast<int>(argv.size()), argv.data(), engine).outcome,
              CommandOutcome::kRun);
    engine.RunSpecific();
    const std::string bytes = ReadFile(row[1]);
    EXPECT_EQ(std::to_string(bytes.size()), row[2]) << row[0];
    EXPECT_EQ(Sha256Hex(bytes), row[3]) << row[0];
  }
}

TEST_F(ReferenceVectors, SeededRandomRunsGiveThePublishedPicturesInOrder) {
  const auto rows = ReadTable("searches.tsv");
  ASSERT_FALSE(rows.empty());
  size_t next = 0;
  // Rows are taken in groups, one seeded run each: the group's first row gives seed and count, and
  // the inner loop moves next past as many rows as the count.
  while (next < rows.size()) {
    // Hides the fixture's engine, so the picture count checked below is this run's alone.
    Engine engine(front.Hooks());
    screenText.clear();
    engine.settings.countLimit = std::stoi(rows[next][1]);
    engine.SeedRandom(static_cast<uint32_t>(std::stoul(rows[next][0])));
    engine.RunRandom();
    for (int order = 1; order <= engine.settings.countLimit; ++order, ++next) {
      const auto& row = rows[next];
      ASSERT_EQ(std::stoi(row[2]), order);
      EXPECT_NE(screenText.find("Done writing..." + row[3] + "\n"), std::string::npos) << row[3];
      EXPECT_EQ(Sha256Hex(ReadFile(row[3])), row[4]) << "seed " << row[0] << " picture " << order;
    }
    EXPECT_EQ(engine.State().fractalCount, engine.settings.countLimit);
  }
}
