/*
 * Keeps a page of maps around one centre and moves between centres, leaving the old pages on a
 * trail. A page lists its one-step maps first, then mutations whose letters are new to it. Scores
 * come later, one by one, and each puts an index into a separate sorted list, so the maps are not
 * reordered and an index holds until Go or Back changes the page.
 */
#include "windowed/pictures/neighbour_list.h"

#include <algorithm>
#include <utility>

#include "engine/map/neighbours.h"
#include "engine/picture/picture_text.h"

namespace {

/// Whether a is ranked before b: the higher score first, and between equal
/// scores the code first in the alphabet.
bool RankedBefore(const Neighbour& a, const Neighbour& b) {
  // Both maps must have a score, since neither is checked here.
  if (*a.score != *b.score) return *a.score > *b.score;
  return a.code < b.code;
}

}  // namespace

NeighbourList::NeighbourList(const CoefficientSet& centre, uint32_t firstSeed)
    : firstSeed_(firstSeed), page_(PageOf(centre, firstSeed)) {}

NeighbourList::Page NeighbourList::PageOf(const CoefficientSet& centre, uint32_t firstSeed) {
  Page page;
  page.centre = centre;
  page.code = ExactLetters(centre).value_or(std::string());
  page.nextSeed = firstSeed;
  for (const CoefficientSet& near : OneStepNeighbours(centre))
    page.maps.push_back(Neighbour{near, ExactLetters(near).value_or(std::string()), true, std::nullopt});
  AddMutations(page);
  return page;
}

size_t NeighbourList::AddMutations(Page& page) {
  // Each seed's draw is distinct in itself, but two seeds may draw a map
  // alike: those already listed are passed over, and the next seed drawn
  // until there are enough new ones.
  size_t added = 0;
  for (int32_t tries = 0; tries < kMostSeedsPerDraw && added < static_cast<size_t>(kMutationsPerDraw);
       ++tries) {
    for (const CoefficientSet& mutation : RandomMutations(page.centre, kMutationsPerDraw, page.nextSeed)) {
      // The rest of a seed's draw is dropped once enough are found, and the seed still counts as
      // used: if seed 5 gives 6 new maps and seed 6 the last 2, the next call begins at seed 7.
      if (added == static_cast<size_t>(kMutationsPerDraw)) break;
      std::string code = ExactLetters(mutation).value_or(std::string());
      const bool listed = std::any_of(page.maps.begin(), page.maps.end(),
                                      [&code](const Neighbour& map) { return map.code == code; });
      if (listed || code == page.code) continue;
      page.maps.push_back(Neighbour{mutation, std::move(code), false, std::nullopt});
      ++added;
    }
    ++page.nextSeed;
    if (page.code.empty()) break;  // no letters, no mutations
  }
  return added;
}

size_t NeighbourList::More() { return AddMutations(page_); }

std::optional<size_t> NeighbourList::IndexOf(const std::string& code) const {
  for (size_t i = 0; i < page_.maps.size(); ++i)
    if (page_.maps[i].code == code) return i;
  return std::nullopt;
}

std::optional<size_t> NeighbourList::Score(size_t index, double score) {
  if (index >= page_.maps.size() || page_.maps[index].score) return std::nullopt;
  // Set before the search, whose comparison reads this score. With 5 and 3 ranked, a score of 4
  // goes to row 1.
  page_.maps[index].score = score;
  const auto place =
      std::upper_bound(page_.ranked.begin(), page_.ranked.end(), index,
                       [this](size_t a, size_t b) { return RankedBefore(page_.maps[a], page_.maps[b]); });
  // Taken before the insertion, which invalidates the iterator.
  const size_t row = static_cast<size_t>(place - page_.ranked.begin());
  page_.ranked.insert(place, index);
  return row;
}

bool NeighbourList::Go(size_t index) {
  if (index >= page_.maps.size()) return false;
  // A copy, because moving the page onto the trail takes its maps along.
  const Neighbour chosen = page_.maps[index];
  trail_.push_back(std::move(page_));
  page_ = PageOf(chosen.set, firstSeed_);
  page_.centreScore = chosen.score;
  return true;
}

bool NeighbourList::Back() {
  if (trail_.empty()) return false;
  page_ = std::move(trail_.back());
  trail_.pop_back();
  // The ranking and the scores are emptied together: Score turns away a map that still has one, so
  // it could not be ranked again.
  page_.ranked.clear();
  for (Neighbour& map : page_.maps) map.score.reset();
  return true;
}

std::vector<std::string> NeighbourList::Trail() const {
  std::vector<std::string> codes;
  for (const Page& page : trail_) codes.push_back(page.code);
  return codes;
}

std::vector<CoefficientSet> NeighbourList::TrailMaps() const {
  std::vector<CoefficientSet> maps;
  for (const Page& page : trail_) maps.push_back(page.centre);
  return maps;
}
