/*
 * Checks the shortest-path search on small string graphs whose answers can be worked out by hand,
 * then on random integer graphs against a slower method. A graph is built from segment records, a
 * search is made over it, and start and end are set before the search runs and its path is read.
 * The graph has to outlive the search, which keeps the addresses of its nodes. Assertions by index
 * rely on the search's nodes following the graph's creation order.
 */
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "toolkit/graph/dijkstra_search.h"

namespace Zarn::Splines::Core::Graph::Dijkstra {
namespace {

using Graph = ZarnGraph<std::string, int>;
using Record = Graph::SegmentData;
using Search = DijkstraSearch<std::string, int>;

// Hands back the graph's own node, not a copy, because the search looks nodes up by address.
const Graph::Node& NodeNamed(const Graph& graph, const std::string& name) {
  for (const auto& node : graph.nodes()) {
    if (node.data == name) return node;
  }
  throw std::out_of_range(name);
}

std::string Path(const Search& search) {
  // Starts with a null entry that BuildResult has to clear; left in place, it would be
  // dereferenced by the loop below.
  std::vector<const Search::Node*> result{nullptr};
  search.BuildResult(result);
  std::string path;
  for (const auto* node : result) path += node->node().data;
  return path;
}

TEST(DijkstraSearch, FindsTheCheapestPathAndItsTotal) {
  const Graph graph({}, std::vector<Record>{{"A", "B", 1, 0}, {"B", "C", 1, 0}, {"A", "C", 3, 0}},
                    {}, false);
  Search search(graph);
  search.SetStart(NodeNamed(graph, "A"));
  search.SetEnd(NodeNamed(graph, "C"));
  // Settling A gives B a total of 1 and C a total of 3. Settling B then offers C 1 + 1 = 2, so C,
  // still waiting on the work list, gets the lower total and B as its parent.
  search.Search();
  EXPECT_EQ(Path(search), "ABC");
  EXPECT_FLOAT_EQ(search.nodes()[2].totalWeight(), 2.0f);

  // The other way round, with the same search object.
  search.SetStart(NodeNamed(graph, "C"));
  search.SetEnd(NodeNamed(graph, "A"));
  search.Search();
  EXPECT_EQ(Path(search), "CBA");
}

TEST(DijkstraSearch, UnreachedEndsNoEndAndNoStartGiveShortResults) {
  // Nodes by index: Lonely 0, A 1, B 2, C 3, D 4, in three separate components.
  const Graph graph(std::vector<std::string>{"Lonely"},
                    std::vector<Record>{{"A", "B", 1, 0}, {"C", "D", 1, 0}}, {}, false);
  {
    Search search(graph);
    search.Search();  // no start: nothing happens
    for (const auto& node : search.nodes()) {
      EXPECT_FALSE(node.added());
      EXPECT_EQ(node.totalWeight(), Search::Node::kNoPath);
    }
    EXPECT_EQ(Path(search), "") << "no end";
    search.SetEnd(NodeNamed(graph, "A"));
    search.Search();
    EXPECT_EQ(Path(search), "A");
  }
  {
    Search search(graph);
    search.SetStart(NodeNamed(graph, "A"));
    search.SetEnd(NodeNamed(graph, "D"));
    search.Search();
    EXPECT_EQ(Path(search), "D") << "another component";
    EXPECT_TRUE(search.nodes()[2].visited()) << "B was settled";
  }
  {
    Search search(graph);
    search.SetStart(NodeNamed(graph, "Lonely"));
    search.SetEnd(NodeNamed(graph, "A"));
    search.Search();
    EXPECT_EQ(Path(search), "A");
    EXPECT_TRUE(search.nodes()[0].visited());
    EXPECT_FALSE(search.nodes()[1].added());
  }
}

TEST(DijkstraSearch, StopsWhenTheEndIsSettledAndASecondSearchChangesNothing) {
  const Graph graph(
      {},
      std::vector<Record>{{"A", "B", 1, 0}, {"B", "C", 1, 0}, {"C", "D", 1, 0}, {"A", "E", 5, 0}},
      {}, false);
  Search search(graph);
  search.SetStart(NodeNamed(graph, "A"));
  search.SetEnd(NodeNamed(graph, "B"));
  search.Search();
  const auto& nodes = search.nodes();  // A B C D E
  EXPECT_TRUE(nodes[1].visited());
  // The end's own connections are relaxed before the search returns, so C already has 1 + 1 = 2,
  // while D, which lies behind C, still has no total.
  EXPECT_FLOAT_EQ(nodes[2].totalWeight(), 2.0f) << "C was reached but not settled";
  EXPECT_FALSE(nodes[2].visited());
  EXPECT_EQ(nodes[3].totalWeight(), Search::Node::kNoPath);
  EXPECT_FLOAT_EQ(nodes[4].totalWeight(), 5.0f);

  search.SetEnd(NodeNamed(graph, "D"));
  // A keeps its added flag from the first run, so it does not join the work list again. That list
  // is emptied first, which drops C and E, and the loop has nothing to take.
  search.Search();  // the start is already on record: nothing moves
  EXPECT_FALSE(nodes[3].added());
  EXPECT_EQ(Path(search), "D");

  search.SetStart(NodeNamed(graph, "A"));
  search.Search();
  EXPECT_EQ(Path(search), "ABCD");
}

TEST(DijkstraSearch, RefusesNegativeWeightsAndNodesOfOtherGraphs) {
  const Graph negative({}, std::vector<Record>{{"A", "B", 1, 0}, {"B", "B", -1, 0}}, {}, false);
  EXPECT_THROW(Search{negative}, std::invalid_argument);
  const Graph notANumber({}, std::vector<Record>{{"A", "B", std::nanf(""), 0}}, {}, false);
  EXPECT_THROW(Search{notANumber}, std::invalid_argument);

  const Graph graph({}, std::vector<Record>{{"A", "B", 0, 0}, {"B", "B", 0, 0}}, {}, false);
  Search search(graph);
  // The name A exists in both graphs, so the exception comes from the address lookup in SetStart
  // and not from NodeNamed.
  EXPECT_THROW(search.SetStart(NodeNamed(negative, "A")), std::out_of_range);
  search.SetStart(NodeNamed(graph, "A"));
  search.SetEnd(NodeNamed(graph, "B"));
  // B's loop offers it 0 + 0, which is not less than its total of 0, so B does not become its own
  // parent and the walk back along the parents ends.
  search.Search();
  EXPECT_EQ(Path(search), "AB") << "zero weights and a zero loop are fine";
}

// Random graphs against the plain relaxation of every segment until nothing improves: the search
// must reach the same totals along paths made of real segments.
TEST(DijkstraSearch, AgreesWithRepeatedRelaxationOnRandomGraphs) {
  using IntNode = DijkstraNode<int, int>;
  std::mt19937 random(5);
  for (int round = 0; round < 30; ++round) {
    const int nodeCount = 2 + round;
    std::uniform_int_distribution<int> pick(0, nodeCount - 1);
    std::uniform_real_distribution<float> weight(0.0f, 10.0f);
    using IntGraph = ZarnGraph<int, int>;
    std::vector<IntGraph::SegmentData> records;
    for (int i = 0; i < nodeCount * 2; ++i)
      records.push_back({pick(random), pick(random), weight(random), i});
    std::vector<int> all;
    for (int i = 0; i < nodeCount; ++i) all.push_back(i);
    // Passing all values as priority nodes makes node i hold the value i, even when no segment
    // touches it, so start and end can serve as indexes here and in the reference.
    const IntGraph graph(all, records, {}, false);

    const int start = pick(random);
    const int end = pick(random);
    // Adding a weight of at most 10 to the largest finite float rounds back to the same value, so
    // a node not yet reached cannot improve a neighbour.
    std::vector<float> reference(static_cast<std::size_t>(nodeCount), IntNode::kNoPath);
    reference[static_cast<std::size_t>(start)] = 0;
    for (bool changed = true; changed;) {
      changed = false;
      for (const auto& r : records) {
        for (const auto& [from, to] : {std::pair{r.node0, r.node1}, std::pair{r.node1, r.node0}}) {
          const float total = reference[static_cast<std::size_t>(from)] + r.weight;
          if (total < reference[static_cast<std::size_t>(to)]) {
            reference[static_cast<std::size_t>(to)] = total;
            changed = true;
          }
        }
      }
    }

    DijkstraSearch<int, int> search(graph);
    search.SetStart(graph.nodes()[static_cast<std::size_t>(start)]);
    search.SetEnd(graph.nodes()[static_cast<std::size_t>(end)]);
    search.Search();
    std::vector<const IntNode*> path;
    search.BuildResult(path);
    SCOPED_TRACE(round);
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.back()->node().data, end);
    if (reference[static_cast<std::size_t>(end)] == IntNode::kNoPath) {
      EXPECT_EQ(path.size(), 1u);
      continue;
    }
    EXPECT_NEAR(path.back()->totalWeight(), reference[static_cast<std::size_t>(end)], 1e-4f);
    EXPECT_EQ(path.front()->node().data, start);
    float sum = 0;
    for (std::size_t i = 1; i < path.size(); ++i) {
      // Two nodes may share several segments; the search ends up using the lightest, so that is
      // the one to add up. A path of one node skips this loop and sums to 0.
      float cheapest = IntNode::kNoPath;
      for (const auto& connection : path[i - 1]->sortedConnections()) {
        if (connection.node == path[i]) cheapest = std::min(cheapest, connection.weight);
      }
      ASSERT_NE(cheapest, IntNode::kNoPath) << "consecutive nodes are connected";
      sum += cheapest;
    }
    EXPECT_NEAR(sum, path.back()->totalWeight(), 1e-4f);
  }
}

}  // namespace
}  // namespace Zarn::Splines::Core::Graph::Dijkstra
