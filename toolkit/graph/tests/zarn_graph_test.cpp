/*
 * Builds small graphs from segment records and checks what the constructor leaves behind: which
 * values share a node, in what order nodes and segments stand, and how they refer to each other.
 * The cases cover the default comparer, one without a hash and one with its own hash. Since the
 * graph links its parts by pointer, identity is checked by comparing addresses with entries of the
 * graph's own lists.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "toolkit/graph/zarn_graph.h"

namespace Zarn::Splines::Core::Graph {
namespace {

using Graph = ZarnGraph<std::string, int>;
using Record = Graph::SegmentData;

std::vector<std::string> NodeNames(const Graph& graph) {
  std::vector<std::string> names;
  for (const auto& node : graph.nodes()) names.push_back(node.data);
  return names;
}

TEST(ZarnGraph, MergesEqualValuesAndPutsPriorityNodesFirst) {
  const std::vector<std::string> priority{"Z", "B", "Z"};
  const std::vector<Record> records{
      {"A", "B", 1.5f, 10}, {"B", "C", 2.0f, 11}, {"C", "A", 3.0f, 12}};
  const Graph graph(priority, records, {}, false);

  // The second Z finds the node already made for the first. The records then add A before C, while
  // B keeps its place from the priority list.
  EXPECT_EQ(NodeNames(graph), (std::vector<std::string>{"Z", "B", "A", "C"}));
  ASSERT_EQ(graph.segments().size(), 3u);
  const auto& b = graph.nodes()[1];
  const auto& a = graph.nodes()[2];
  const auto& c = graph.nodes()[3];
  EXPECT_TRUE(graph.nodes()[0].segments.empty());

  const auto& first = graph.segments()[0];
  EXPECT_EQ(first.node0, &a);
  EXPECT_EQ(first.node1, &b);
  EXPECT_EQ(first.data, 10);
  EXPECT_FLOAT_EQ(first.weight, 1.5f);

  // Each node lists its segments and the far ends in insertion order.
  ASSERT_EQ(a.segments.size(), 2u);
  EXPECT_EQ(a.segments[0], &graph.segments()[0]);
  EXPECT_EQ(a.segments[1], &graph.segments()[2]);
  ASSERT_EQ(a.connections.size(), 2u);
  EXPECT_EQ(a.connections[0].node, &b);
  EXPECT_EQ(a.connections[0].data, 10);
  EXPECT_EQ(a.connections[1].node, &c);
  EXPECT_FLOAT_EQ(a.connections[1].weight, 3.0f);
  EXPECT_EQ(c.connections[0].node, &b);
  EXPECT_EQ(c.connections[1].node, &a);
}

TEST(ZarnGraph, SkippingSelfConnectionsDropsLoopsAndRepeatedPairs) {
  const std::vector<Record> records{
      {"A", "A", 1, 1}, {"A", "B", 2, 2}, {"B", "A", 3, 3}, {"A", "B", 4, 4}, {"B", "C", 5, 5}};
  struct Case {
    bool skip;
    std::vector<int> segments;
    std::size_t loopEntries;
  };
  // With skipping, the loop on A goes, and so do B-A and the second A-B, because the first A-B
  // already joins that pair. Records 2 and 5 remain.
  const Case cases[] = {{false, {1, 2, 3, 4, 5}, 2}, {true, {2, 5}, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.skip);
    const Graph graph({}, records, {}, c.skip);
    std::vector<int> segments;
    for (const auto& segment : graph.segments()) segments.push_back(segment.data);
    EXPECT_EQ(segments, c.segments);
    // Both values are looked up and added before a record is skipped, so the nodes are the same in
    // either case.
    EXPECT_EQ(NodeNames(graph), (std::vector<std::string>{"A", "B", "C"}));

    // A loop is entered twice in its node's lists.
    const auto& a = graph.nodes()[0];
    std::size_t loopEntries = 0;
    for (const auto& connection : a.connections) loopEntries += connection.node == &a ? 1 : 0;
    EXPECT_EQ(loopEntries, c.loopEntries);
    EXPECT_EQ(a.segments.size(), a.connections.size());
  }
}

// Equal within 0.1: not transitive, so no hash can follow it and the first equal node wins.
struct Near {
  bool Equals(float a, float b) const { return std::abs(a - b) <= 0.1f; }
};

TEST(ZarnGraph, ATolerantComparerMergesIntoTheFirstEqualNode) {
  using FloatGraph = ZarnGraph<float, int, Near>;
  const std::vector<FloatGraph::SegmentData> records{{0.0f, 0.15f, 1, 1}, {0.08f, 0.3f, 1, 2}};
  const FloatGraph graph({}, records, Near{}, false);
  // 0.15 is too far from 0 and gets its own node. 0.08 is within reach of both and nearer to 0.15,
  // yet the scan in creation order stops at 0. 0.3 is about 0.15 away from the closest node and
  // becomes the third.
  ASSERT_EQ(graph.nodes().size(), 3u);
  EXPECT_EQ(graph.segments()[1].node0, &graph.nodes()[0]);
  EXPECT_FLOAT_EQ(graph.nodes()[2].data, 0.3f);
}

// Upper and lower case as the same node, with a hash that agrees.
struct IgnoreCase {
  static std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
  }
  bool Equals(const std::string& a, const std::string& b) const { return Lower(a) == Lower(b); }
  std::size_t GetHashCode(const std::string& value) const {
    // Hashes the same lowered text that Equals compares, so equal values land in one bucket;
    // otherwise a lookup could miss the existing node.
    return std::hash<std::string>{}(Lower(value));
  }
};

TEST(ZarnGraph, AHashingComparerFindsTheSameNodes) {
  static_assert(HashingNodesComparer<IgnoreCase, std::string>);
  static_assert(HashingNodesComparer<DefaultNodesComparer<int>, int>);
  static_assert(!HashingNodesComparer<Near, float>);
  const std::vector<Record> records{{"a", "B", 1, 1}, {"A", "b", 1, 2}, {"c", "A", 1, 3}};
  const ZarnGraph<std::string, int, IgnoreCase> graph({}, records, IgnoreCase{}, true);
  // The second record names the first pair in other letter case and is skipped; the merged node
  // keeps the spelling that came first.
  ASSERT_EQ(graph.nodes().size(), 3u);
  EXPECT_EQ(graph.nodes()[0].data, "a");
  EXPECT_EQ(graph.segments().size(), 2u);
  EXPECT_EQ(graph.segments()[1].node1, &graph.nodes()[0]);
}

}  // namespace
}  // namespace Zarn::Splines::Core::Graph
