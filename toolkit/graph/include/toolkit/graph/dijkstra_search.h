#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <span>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "toolkit/graph/zarn_graph.h"

namespace Zarn::Splines::Core::Graph::Dijkstra {

template <class TNode, class TSegment>
class DijkstraNode;

template <class TNode, class TSegment>
class DijkstraSearch;

template <class TNode, class TSegment>
struct DijkstraConnection {
  DijkstraNode<TNode, TSegment>* node = nullptr;
  float weight = 0.0f;
};

// A graph node as one search sees it: its connections by ascending weight, and how the best path
// found so far reaches it.
template <class TNode, class TSegment>
class DijkstraNode {
 public:
  using GraphNode = ZarnGraphNode<TNode, TSegment>;
  using Connection = DijkstraConnection<TNode, TSegment>;

  // The total of a node no path has reached yet: the largest finite float.
  static constexpr float kNoPath = std::numeric_limits<float>::max();

  explicit DijkstraNode(const GraphNode& graphNode) : _node(&graphNode) {}

  const GraphNode& node() const { return *_node; }
  std::span<const Connection> sortedConnections() const { return _sortedConnections; }
  float totalWeight() const { return _totalWeight; }
  bool visited() const { return _visited; }
  // Has been put on the work list (at most once per search).
  bool added() const { return _added; }
  // The previous node on the best path, or none.
  const DijkstraNode* parent() const { return _parent; }

  void Clear() {
    _parent = nullptr;
    _visited = false;
    _added = false;
    _totalWeight = kNoPath;
    _workListIndex = kNotOnWorkList;
  }

 private:
  friend class DijkstraSearch<TNode, TSegment>;
  static constexpr std::size_t kNotOnWorkList = std::numeric_limits<std::size_t>::max();

  const GraphNode* _node;
  // A slice of the search's one array of connections.
  std::span<const Connection> _sortedConnections;
  float _totalWeight = kNoPath;
  bool _visited = false;
  bool _added = false;
  DijkstraNode* _parent = nullptr;
  // Where the node sits in the work list's heap.
  std::size_t _workListIndex = kNotOnWorkList;
};

// A larger total first: the work list's order, whose last entry is taken next.
struct DijkstraNodeComparer {
  template <class TNode, class TSegment>
  bool operator()(const DijkstraNode<TNode, TSegment>* a,
                  const DijkstraNode<TNode, TSegment>* b) const {
    return a->totalWeight() > b->totalWeight();
  }
};

struct DijkstraConnectionComparer {
  template <class TNode, class TSegment>
  bool operator()(const DijkstraConnection<TNode, TSegment>& a,
                  const DijkstraConnection<TNode, TSegment>& b) const {
    return a.weight < b.weight;
  }
};

// The cheapest path between two nodes of a graph by Dijkstra's method. For each query:
// SetStart, SetEnd, Search, BuildResult. The graph must outlive the search and not change.
//
// The work list is a binary heap in the work-list order, so taking the node with the smallest
// total costs a logarithm of its length rather than a sort. Among equal totals, and among
// connections of equal weight, no order is promised; with paths of equal cost that decides which
// one BuildResult gives.
template <class TNode, class TSegment>
class DijkstraSearch {
 public:
  using GraphNode = ZarnGraphNode<TNode, TSegment>;
  using Node = DijkstraNode<TNode, TSegment>;

  // Weights must be 0 or more (std::invalid_argument otherwise, NaN included): with a negative
  // one the method gives wrong paths, and a negative loop would make a node its own parent.
  template <class Comparer>
  explicit DijkstraSearch(const ZarnGraph<TNode, TSegment, Comparer>& graph) {
    const std::size_t count = graph.nodes().size();
    _nodes.reserve(count);
    _workList.reserve(count);
    _graphNode2DijkstraNode.reserve(count);
    for (const GraphNode& graphNode : graph.nodes()) {
      if (_graphNode2DijkstraNode.contains(&graphNode)) continue;
      Node& node = _nodes.emplace_back(graphNode);
      _graphNode2DijkstraNode.emplace(&graphNode, &node);
    }
    // Every node's connections side by side in one array, sorted node by node.
    std::size_t connectionCount = 0;
    for (const Node& node : _nodes) connectionCount += node._node->connections.size();
    _connections.reserve(connectionCount);
    for (const Node& node : _nodes) {
      const auto first = _connections.end();
      for (const auto& connection : node._node->connections) {
        if (!(connection.weight >= 0.0f)) {
          throw std::invalid_argument("a search needs segment weights of 0 or more");
        }
        _connections.push_back({&Find(*connection.node), connection.weight});
      }
      std::sort(first, _connections.end(), _comparerConnection);
    }
    std::size_t offset = 0;
    for (Node& node : _nodes) {
      const std::size_t own = node._node->connections.size();
      node._sortedConnections = std::span(_connections).subspan(offset, own);
      offset += own;
    }
  }
  // Search nodes point at each other.
  DijkstraSearch(const DijkstraSearch&) = delete;
  DijkstraSearch& operator=(const DijkstraSearch&) = delete;

  // Resets every node's path and starts the next search here. std::out_of_range for a node of
  // another graph.
  void SetStart(const GraphNode& start) {
    for (Node& node : _nodes) node.Clear();
    _start = &Find(start);
  }

  void SetEnd(const GraphNode& end) { _end = &Find(end); }

  // Settles nodes from the start outwards until the end is settled or nothing is left to reach.
  // Nothing happens before SetStart, nor a second time without a new SetStart.
  void Search() {
    if (_start == nullptr) return;
    ClearWorkList();
    _start->_totalWeight = 0.0f;
    AddToWorkList(0.0f, nullptr, *_start);
    while (!IsWorkListEmpty()) {
      Node& node = DequeueWorkListTop();
      for (const auto& connection : node._sortedConnections) {
        Node& target = *connection.node;
        const float total = node._totalWeight + connection.weight;
        if (!target._visited && total < target._totalWeight) AddToWorkList(total, &node, target);
      }
      node._visited = true;
      if (&node == _end) return;
    }
  }

  // The path from the start to the end. Only the end when it was not reached; empty without an
  // end.
  void BuildResult(std::vector<const Node*>& result) const {
    result.clear();
    for (const Node* node = _end; node != nullptr; node = node->_parent) result.push_back(node);
    std::reverse(result.begin(), result.end());
  }

  // The search nodes, in the graph's node order.
  std::span<const Node> nodes() const { return _nodes; }

 private:
  Node& Find(const GraphNode& graphNode) const {
    const auto found = _graphNode2DijkstraNode.find(&graphNode);
    if (found == _graphNode2DijkstraNode.end()) {
      throw std::out_of_range("the node is not part of the searched graph");
    }
    return *found->second;
  }

  bool IsWorkListEmpty() const { return _workList.empty(); }

  void ClearWorkList() {
    for (Node* node : _workList) node->_workListIndex = Node::kNotOnWorkList;
    _workList.clear();
  }

  Node& DequeueWorkListTop() {
    Node& top = *_workList.front();
    Node* last = _workList.back();
    _workList.pop_back();
    top._workListIndex = Node::kNotOnWorkList;
    if (!_workList.empty()) {
      Place(last, 0);
      SiftDown(0);
    }
    return top;
  }

  // Sets the node's path. A node joins the work list only once; a better total while it waits
  // moves it up the heap, and once taken off it changes only the values.
  void AddToWorkList(float totalWeight, Node* parent, Node& node) {
    node._parent = parent;
    node._totalWeight = totalWeight;
    if (!node._added) {
      node._added = true;
      _workList.push_back(&node);
      node._workListIndex = _workList.size() - 1;
      SiftUp(node._workListIndex);
    } else if (node._workListIndex != Node::kNotOnWorkList) {
      SiftUp(node._workListIndex);
    }
  }

  // The heap keeps at its top the entry a sort by the work-list order would put last.
  void SiftUp(std::size_t index) {
    Node* node = _workList[index];
    while (index > 0) {
      const std::size_t parent = (index - 1) / 2;
      if (!_comparerNode(_workList[parent], node)) break;
      Place(_workList[parent], index);
      index = parent;
    }
    Place(node, index);
  }

  void SiftDown(std::size_t index) {
    Node* node = _workList[index];
    const std::size_t count = _workList.size();
    while (true) {
      std::size_t child = index * 2 + 1;
      if (child >= count) break;
      if (child + 1 < count && _comparerNode(_workList[child], _workList[child + 1])) ++child;
      if (!_comparerNode(node, _workList[child])) break;
      Place(_workList[child], index);
      index = child;
    }
    Place(node, index);
  }

  void Place(Node* node, std::size_t index) {
    _workList[index] = node;
    node->_workListIndex = index;
  }

  std::vector<Node> _nodes;
  std::vector<DijkstraConnection<TNode, TSegment>> _connections;
  Node* _start = nullptr;
  Node* _end = nullptr;
  DijkstraNodeComparer _comparerNode;
  DijkstraConnectionComparer _comparerConnection;
  std::vector<Node*> _workList;
  std::unordered_map<const GraphNode*, Node*> _graphNode2DijkstraNode;
};

}  // namespace Zarn::Splines::Core::Graph::Dijkstra
