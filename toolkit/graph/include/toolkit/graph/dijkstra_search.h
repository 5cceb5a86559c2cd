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

  explicit DijkstraNode(const GraphNode& graphNode) : node_(&graphNode) {}

  const GraphNode& node() const { return *node_; }
  std::span<const Connection> sortedConnections() const { return sortedConnections_; }
  float totalWeight() const { return totalWeight_; }
  bool visited() const { return visited_; }
  // Has been put on the work list (at most once per search).
  bool added() const { return added_; }
  // The previous node on the best path, or none.
  const DijkstraNode* parent() const { return parent_; }

  void Clear() {
    parent_ = nullptr;
    visited_ = false;
    added_ = false;
    totalWeight_ = kNoPath;
    workListIndex_ = kNotOnWorkList;
  }

 private:
  friend class DijkstraSearch<TNode, TSegment>;
  static constexpr std::size_t kNotOnWorkList = std::numeric_limits<std::size_t>::max();

  const GraphNode* node_;
  // A slice of the search's one array of connections.
  std::span<const Connection> sortedConnections_;
  float totalWeight_ = kNoPath;
  bool visited_ = false;
  bool added_ = false;
  DijkstraNode* parent_ = nullptr;
  // Where the node sits in the work list's heap.
  std::size_t workListIndex_ = kNotOnWorkList;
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
    nodes_.reserve(count);
    workList_.reserve(count);
    graphNode2DijkstraNode_.reserve(count);
    for (const GraphNode& graphNode : graph.nodes()) {
      if (graphNode2DijkstraNode_.contains(&graphNode)) continue;
      Node& node = nodes_.emplace_back(graphNode);
      graphNode2DijkstraNode_.emplace(&graphNode, &node);
    }
    // Every node's connections side by side in one array, sorted node by node.
    std::size_t connectionCount = 0;
    for (const Node& node : nodes_) connectionCount += node.node_->connections.size();
    connections_.reserve(connectionCount);
    for (const Node& node : nodes_) {
      const auto first = connections_.end();
      for (const auto& connection : node.node_->connections) {
        if (!(connection.weight >= 0.0f)) {
          throw std::invalid_argument("a search needs segment weights of 0 or more");
        }
        connections_.push_back({&Find(*connection.node), connection.weight});
      }
      std::sort(first, connections_.end(), comparerConnection_);
    }
    std::size_t offset = 0;
    for (Node& node : nodes_) {
      const std::size_t own = node.node_->connections.size();
      node.sortedConnections_ = std::span(connections_).subspan(offset, own);
      offset += own;
    }
  }
  // Search nodes point at each other.
  DijkstraSearch(const DijkstraSearch&) = delete;
  DijkstraSearch& operator=(const DijkstraSearch&) = delete;

  // Resets every node's path and starts the next search here. std::out_of_range for a node of
  // another graph.
  void SetStart(const GraphNode& start) {
    for (Node& node : nodes_) node.Clear();
    start_ = &Find(start);
  }

  void SetEnd(const GraphNode& end) { end_ = &Find(end); }

  // Settles nodes from the start outwards until the end is settled or nothing is left to reach.
  // Nothing happens before SetStart, nor a second time without a new SetStart.
  void Search() {
    if (start_ == nullptr) return;
    ClearWorkList();
    start_->totalWeight_ = 0.0f;
    AddToWorkList(0.0f, nullptr, *start_);
    while (!IsWorkListEmpty()) {
      Node& node = DequeueWorkListTop();
      for (const auto& connection : node.sortedConnections_) {
        Node& target = *connection.node;
        const float total = node.totalWeight_ + connection.weight;
        if (!target.visited_ && total < target.totalWeight_) AddToWorkList(total, &node, target);
      }
      node.visited_ = true;
      if (&node == end_) return;
    }
  }

  // The path from the start to the end. Only the end when it was not reached; empty without an
  // end.
  void BuildResult(std::vector<const Node*>& result) const {
    result.clear();
    for (const Node* node = end_; node != nullptr; node = node->parent_) result.push_back(node);
    std::reverse(result.begin(), result.end());
  }

  // The search nodes, in the graph's node order.
  std::span<const Node> nodes() const { return nodes_; }

 private:
  Node& Find(const GraphNode& graphNode) const {
    const auto found = graphNode2DijkstraNode_.find(&graphNode);
    if (found == graphNode2DijkstraNode_.end()) {
      throw std::out_of_range("the node is not part of the searched graph");
    }
    return *found->second;
  }

  bool IsWorkListEmpty() const { return workList_.empty(); }

  void ClearWorkList() {
    for (Node* node : workList_) node->workListIndex_ = Node::kNotOnWorkList;
    workList_.clear();
  }

  Node& DequeueWorkListTop() {
    Node& top = *workList_.front();
    Node* last = workList_.back();
    workList_.pop_back();
    top.workListIndex_ = Node::kNotOnWorkList;
    if (!workList_.empty()) {
      Place(last, 0);
      SiftDown(0);
    }
    return top;
  }

  // Sets the node's path. A node joins the work list only once; a better total while it waits
  // moves it up the heap, and once taken off it changes only the values.
  void AddToWorkList(float totalWeight, Node* parent, Node& node) {
    node.parent_ = parent;
    node.totalWeight_ = totalWeight;
    if (!node.added_) {
      node.added_ = true;
      workList_.push_back(&node);
      node.workListIndex_ = workList_.size() - 1;
      SiftUp(node.workListIndex_);
    } else if (node.workListIndex_ != Node::kNotOnWorkList) {
      SiftUp(node.workListIndex_);
    }
  }

  // The heap keeps at its top the entry a sort by the work-list order would put last.
  void SiftUp(std::size_t index) {
    Node* node = workList_[index];
    while (index > 0) {
      const std::size_t parent = (index - 1) / 2;
      if (!comparerNode_(workList_[parent], node)) break;
      Place(workList_[parent], index);
      index = parent;
    }
    Place(node, index);
  }

  void SiftDown(std::size_t index) {
    Node* node = workList_[index];
    const std::size_t count = workList_.size();
    while (true) {
      std::size_t child = index * 2 + 1;
      if (child >= count) break;
      if (child + 1 < count && comparerNode_(workList_[child], workList_[child + 1])) ++child;
      if (!comparerNode_(node, workList_[child])) break;
      Place(workList_[child], index);
      index = child;
    }
    Place(node, index);
  }

  void Place(Node* node, std::size_t index) {
    workList_[index] = node;
    node->workListIndex_ = index;
  }

  std::vector<Node> nodes_;
  std::vector<DijkstraConnection<TNode, TSegment>> connections_;
  Node* start_ = nullptr;
  Node* end_ = nullptr;
  DijkstraNodeComparer comparerNode_;
  DijkstraConnectionComparer comparerConnection_;
  std::vector<Node*> workList_;
  std::unordered_map<const GraphNode*, Node*> graphNode2DijkstraNode_;
};

}  // namespace Zarn::Splines::Core::Graph::Dijkstra
