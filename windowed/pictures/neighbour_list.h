// What the neighbours window shows, without Qt: the maps near a centre (one
// letter step away, and random mutations drawn eight at a time from
// successive seeds), their scores as they arrive ranked best first, and the
// trail of centres the user went to, for Back.
//
// A map is known by its index in Maps(), which never changes while its
// centre is shown: maps are only added. Ranked() holds the indices of the
// maps scored so far, by score (highest first) and then by code, a total
// order, so the ranking is the same whatever order the scores arrive in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/map/quadratic_map.h"

/// Mutations drawn at a time: with the map's own, and by More.
inline constexpr int32_t kMutationsPerDraw = 8;
/// Seeds More tries before it gives up finding new mutations: all of a
/// centre's mutations number in the thousands, so more means few are left.
inline constexpr int32_t kMostSeedsPerDraw = 64;

/// One map near the centre.
struct Neighbour {
  CoefficientSet set;
  std::string code;             ///< its exact letters
  bool oneStep = false;         ///< one letter step, not a mutation
  std::optional<double> score;  ///< none until rendered
};

class NeighbourList {
 public:
  /// The maps near centre: OneStepNeighbours, then kMutationsPerDraw
  /// mutations drawn from firstSeed on. None when centre has no letters.
  NeighbourList(const CoefficientSet& centre, uint32_t firstSeed);

  const CoefficientSet& Centre() const { return page_.centre; }
  /// The centre's letters; empty for a map that has none.
  const std::string& CentreCode() const { return page_.code; }
  std::optional<double> CentreScore() const { return page_.centreScore; }
  void SetCentreScore(double score) { page_.centreScore = score; }

  /// The maps in the order they were listed; an index here names a map.
  const std::vector<Neighbour>& Maps() const { return page_.maps; }
  /// The index of the map with code; none when not listed.
  std::optional<size_t> IndexOf(const std::string& code) const;

  /// Lists kMutationsPerDraw more mutations, each new to the list, drawn
  /// with the seeds after those used so far; returns how many were added
  /// (fewer only when new ones are not found in kMostSeedsPerDraw seeds).
  /// They are the last ones in Maps().
  size_t More();

  /// Takes map index's score; returns its place in Ranked(), where the maps
  /// after it moved down one. An index out of range, or scored already,
  /// changes nothing and gives none.
  std::optional<size_t> Score(size_t index, double score);
  /// The scored maps' indices, best first: score descending, then code.
  const std::vector<size_t>& Ranked() const { return page_.ranked; }

  /// Makes map index the centre, with maps of its own; the centre left goes
  /// on the trail. False (nothing changed) for an index out of range.
  bool Go(size_t index);
  /// The centre before the last Go again, with the maps it had (scores to
  /// come anew); false when the trail is empty.
  bool Back();
  /// The codes of the centres Back returns to, the first one first.
  std::vector<std::string> Trail() const;
  /// The maps of those centres, in the same order.
  std::vector<CoefficientSet> TrailMaps() const;

 private:
  struct Page {
    CoefficientSet centre;
    std::string code;
    std::optional<double> centreScore;
    std::vector<Neighbour> maps;
    std::vector<size_t> ranked;
    uint32_t nextSeed = 0;
  };
  /// The page of centre: its one-step maps and the first mutations.
  static Page PageOf(const CoefficientSet& centre, uint32_t firstSeed);
  static size_t AddMutations(Page& page);

  uint32_t firstSeed_;
  Page page_;
  std::vector<Page> trail_;
};
