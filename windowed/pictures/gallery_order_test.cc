// The gallery's orders over one table of pictures: by score with ties by
// name and pictures without a score last, newest first, by name; and what
// the floor and the favourites check hide.
#include "windowed/pictures/gallery_order.h"

#include <gtest/gtest.h>

namespace {

// Three pictures tie at 40.0, two share the name a.png in different folders, and z.png scores 0.0,
// which must not be taken for having no score.
std::vector<OrderedPicture> Table() {
  // Listed newest first, as the worker gives them.
  return {
      {"c.png", "/f/c.png", 0, 40.0, false}, {"a.png", "/f/a.png", 1, std::nullopt, true},
      {"b.png", "/f/b.png", 2, 75.5, true},  {"d.png", "/f/d.png", 3, 40.0, false},
      {"a.png", "/g/a.png", 4, 40.0, false}, {"e.bmp", "/f/e.bmp", 5, std::nullopt, false},
      {"z.png", "/f/z.png", 6, 0.0, true},
  };
}

// Gives paths, not names, since a.png occurs twice and only its path tells which one came first.
std::vector<std::string> Paths(const std::vector<OrderedPicture>& pictures, GalleryOrder order) {
  std::vector<std::string> paths;
  for (size_t index : OrderPictures(pictures, order)) paths.push_back(pictures[index].path);
  return paths;
}

TEST(GalleryOrderTest, OrdersTheTable) {
  struct Case {
    GalleryOrder order;
    std::vector<std::string> paths;
  };
  // By score, 75.5 leads, the three at 40.0 follow as a, c, d, then 0.0, and the two without a
  // score come last, though /f/a.png is first by name.
  const Case cases[] = {
      {GalleryOrder::kScore,
       {"/f/b.png", "/g/a.png", "/f/c.png", "/f/d.png", "/f/z.png", "/f/a.png", "/f/e.bmp"}},
      {GalleryOrder::kNewest,
       {"/f/c.png", "/f/a.png", "/f/b.png", "/f/d.png", "/g/a.png", "/f/e.bmp", "/f/z.png"}},
      {GalleryOrder::kName,
       {"/f/a.png", "/g/a.png", "/f/b.png", "/f/c.png", "/f/d.png", "/f/e.bmp", "/f/z.png"}},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(Paths(Table(), test.order), test.paths) << static_cast<int>(test.order);
    // The same whatever order they come in.
    std::vector<OrderedPicture> reversed = Table();
    // Each picture keeps its listed value when the vector is reversed, so newest first must still
    // run from 0 to 6. A tie left to the stable sort would come out the other way round here.
    std::reverse(reversed.begin(), reversed.end());
    EXPECT_EQ(Paths(reversed, test.order), test.paths) << static_cast<int>(test.order);
  }
}

TEST(GalleryOrderTest, HidesBelowTheFloorAndKeepsFavouritesWhenAsked) {
  struct Case {
    double hideBelow;
    bool favouritesOnly;
    std::vector<std::string> shown;
  };
  // Paths stand in the table's order, as IsShown does not sort. A floor of 40 hides only z.png;
  // 100 leaves just the two without a score. With favourites only, a floor of 50 drops z.png at
  // 0.0 but keeps the unscored a.png.
  const Case cases[] = {
      {0, false, {"/f/c.png", "/f/a.png", "/f/b.png", "/f/d.png", "/g/a.png", "/f/e.bmp", "/f/z.png"}},
      {40, false, {"/f/c.png", "/f/a.png", "/f/b.png", "/f/d.png", "/g/a.png", "/f/e.bmp"}},
      {41, false, {"/f/a.png", "/f/b.png", "/f/e.bmp"}},
      {100, false, {"/f/a.png", "/f/e.bmp"}},
      {0, true, {"/f/a.png", "/f/b.png", "/f/z.png"}},
      {50, true, {"/f/a.png", "/f/b.png"}},
  };
  for (const Case& test : cases) {
    std::vector<std::string> shown;
    for (const OrderedPicture& picture : Table())
      if (IsShown(picture, test.hideBelow, test.favouritesOnly)) shown.push_back(picture.path);
    EXPECT_EQ(shown, test.shown) << test.hideBelow << " " << test.favouritesOnly;
  }
}

TEST(GalleryOrderTest, ByScoreOnlyWhenAPictureHasOne) {
  std::vector<OrderedPicture> pictures = Table();
  EXPECT_EQ(DefaultOrder(pictures), GalleryOrder::kScore);
  // With every score gone the pictures are still there, so this tells a folder without scores from
  // the empty one below.
  for (OrderedPicture& picture : pictures) picture.score.reset();
  EXPECT_EQ(DefaultOrder(pictures), GalleryOrder::kNewest);
  EXPECT_EQ(DefaultOrder({}), GalleryOrder::kNewest);
}

}  // namespace
