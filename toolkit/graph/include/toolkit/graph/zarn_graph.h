#pragma once

#include <concepts>
#include <cstddef>
#include <deque>
#include <functional>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Zarn::Splines::Core::Graph {

// An equality of node values: `Equals(a, b)`. A comparer that also has `GetHashCode(value)`,
// agreeing with Equals, lets the graph find a node by hash while it is built; without one every
// lookup compares with each node made so far, which suits tolerance comparisons that no hash can
// follow.
template <class Comparer, class TNode>
concept NodesComparer = requires(const Comparer& comparer, const TNode& a, const TNode& b) {
  { comparer.Equals(a, b) } -> std::convertible_to<bool>;
};

template <class Comparer, class TNode>
concept HashingNodesComparer = NodesComparer<Comparer, TNode> &&
    requires(const Comparer& comparer, const TNode& value) {
  { comparer.GetHashCode(value) } -> std::convertible_to<std::size_t>;
};

template <class T>
concept StdHashable = requires(const T& value) {
  { std::hash<T>{}(value) } -> std::convertible_to<std::size_t>;
};

// The value's own ==, hashed by std::hash when there is one.
template <class TNode>
struct DefaultNodesComparer {
  bool Equals(const TNode& a, const TNode& b) const { return a == b; }
  std::size_t GetHashCode(const TNode& value) const requires StdHashable<TNode> {
    return std::hash<TNode>{}(value);
  }
};

// One input record: a weighted segment between two node values.
template <class TNode, class TSegment>
struct ZarnGraphSegmentData {
  TNode node0;
  TNode node1;
  float weight = 0.0f;
  TSegment segment;
};

template <class TNode, class TSegment>
struct ZarnGraphNode;

template <class TNode, class TSegment>
struct ZarnGraphSegment {
  const ZarnGraphNode<TNode, TSegment>* node0 = nullptr;
  const ZarnGraphNode<TNode, TSegment>* node1 = nullptr;
  TSegment data;
  float weight = 0.0f;
};

// A segment seen from one of its ends: `node` is the other end.
template <class TNode, class TSegment>
struct ZarnGraphConnection {
  const ZarnGraphNode<TNode, TSegment>* node = nullptr;
  TSegment data;
  float weight = 0.0f;
};

// One merged node value, with the segments that touch it and one connection per such segment,
// both in insertion order. A loop appears twice in each list.
template <class TNode, class TSegment>
struct ZarnGraphNode {
  TNode data;
  std::vector<const ZarnGraphSegment<TNode, TSegment>*> segments;
  std::vector<ZarnGraphConnection<TNode, TSegment>> connections;
};

// An undirected weighted graph, built in one go from segment records. Node values that the
// comparer finds equal become one node. Nothing can be added or removed afterwards; nodes and
// segments keep their addresses for the graph's life, moves included.
template <class TNode, class TSegment, class Comparer = DefaultNodesComparer<TNode>>
requires NodesComparer<Comparer, TNode>
class ZarnGraph {
 public:
  using Node = ZarnGraphNode<TNode, TSegment>;
  using Segment = ZarnGraphSegment<TNode, TSegment>;
  using SegmentData = ZarnGraphSegmentData<TNode, TSegment>;

  // `priorityNodes` (may be empty) come first among the nodes, in their order, even when no
  // segment touches them. With `skipSelfConnections` a record is left out when its two values
  // are one node or when those two nodes already have a segment (either way round): the first
  // record for a pair wins.
  ZarnGraph(std::span<const TNode> priorityNodes, std::span<const SegmentData> data,
            Comparer nodesComparer, bool skipSelfConnections)
      : _nodesComparer(std::move(nodesComparer)) {
    for (const TNode& value : priorityNodes) {
      if (FindNode(value) == nullptr) AddNode(value);
    }
    for (const SegmentData& record : data) {
      Node* node0 = FindNode(record.node0);
      if (node0 == nullptr) node0 = &AddNode(record.node0);
      Node* node1 = FindNode(record.node1);
      if (node1 == nullptr) node1 = &AddNode(record.node1);
      if (skipSelfConnections && (node0 == node1 || FindSegment(*node0, *node1) != nullptr)) {
        continue;
      }
      AddSegment(*node0, *node1, record.segment, record.weight);
    }
    _nodesByHash = {};
  }
  ZarnGraph(const ZarnGraph&) = delete;
  ZarnGraph& operator=(const ZarnGraph&) = delete;
  ZarnGraph(ZarnGraph&&) noexcept = default;
  ZarnGraph& operator=(ZarnGraph&&) noexcept = default;

  // In creation order.
  const std::deque<Node>& nodes() const { return _nodes; }
  const std::deque<Segment>& segments() const { return _segments; }

 private:
  // The first node whose value equals `value`, or none.
  Node* FindNode(const TNode& value) {
    if constexpr (HashingNodesComparer<Comparer, TNode>) {
      const auto bucket = _nodesByHash.find(_nodesComparer.GetHashCode(value));
      if (bucket == _nodesByHash.end()) return nullptr;
      for (Node* node : bucket->second) {
        if (_nodesComparer.Equals(value, node->data)) return node;
      }
    } else {
      for (Node& node : _nodes) {
        if (_nodesComparer.Equals(value, node.data)) return &node;
      }
    }
    return nullptr;
  }

  // The first segment between the two nodes, either way round, or none. The segments touching
  // `a` are a subset of the graph's in the same order, so looking at them alone is enough.
  static const Segment* FindSegment(const Node& a, const Node& b) {
    for (const Segment* segment : a.segments) {
      if ((segment->node0 == &a && segment->node1 == &b) ||
          (segment->node0 == &b && segment->node1 == &a)) {
        return segment;
      }
    }
    return nullptr;
  }

  Node& AddNode(const TNode& value) {
    Node& node = _nodes.emplace_back(Node{value, {}, {}});
    if constexpr (HashingNodesComparer<Comparer, TNode>) {
      _nodesByHash[_nodesComparer.GetHashCode(value)].push_back(&node);
    }
    return node;
  }

  void AddSegment(Node& a, Node& b, const TSegment& data, float weight) {
    const Segment& segment = _segments.emplace_back(Segment{&a, &b, data, weight});
    a.segments.push_back(&segment);
    b.segments.push_back(&segment);
    a.connections.push_back({&b, data, weight});
    b.connections.push_back({&a, data, weight});
  }

  std::deque<Node> _nodes;
  std::deque<Segment> _segments;
  Comparer _nodesComparer;
  // While building, with a hashing comparer: the nodes by hash, in creation order.
  std::unordered_map<std::size_t, std::vector<Node*>> _nodesByHash;
};

}  // namespace Zarn::Splines::Core::Graph
