// Dijkstra search from one corner of a square lattice to the other, which settles almost every
// node, on lattices of about 1,000, 10,000 and 100,000 nodes with random weights. Items processed
// are the nodes, so the per-item time is the cost of one query per node. The anchor is the
// textbook search over the same segments: a flat adjacency list and std::priority_queue with
// stale entries skipped.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <queue>
#include <random>
#include <utility>
#include <vector>

#include "toolkit/graph/dijkstra_search.h"

namespace {

using Graph = Zarn::Splines::Core::Graph::ZarnGraph<int, int>;
using Search = Zarn::Splines::Core::Graph::Dijkstra::DijkstraSearch<int, int>;

// Node i is at (i % side, i / side); each node links to its right and upper neighbours.
std::vector<Graph::SegmentData> Lattice(int side) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> weight(1, 10);
  std::vector<Graph::SegmentData> records;
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const int node = y * side + x;
      if (x + 1 < side) records.push_back({node, node + 1, weight(random), 0});
      if (y + 1 < side) records.push_back({node, node + side, weight(random), 0});
    }
  }
  return records;
}

int SideFor(benchmark::State& state) {
  return static_cast<int>(std::lround(std::sqrt(static_cast<double>(state.range(0)))));
}

void BM_DijkstraSearch(benchmark::State& state) {
  const int side = SideFor(state);
  const Graph graph({}, Lattice(side), {}, false);
  Search search(graph);
  std::vector<const Search::Node*> path;
  for (auto _ : state) {
    search.SetStart(graph.nodes().front());
    search.SetEnd(graph.nodes().back());
    search.Search();
    search.BuildResult(path);
    benchmark::DoNotOptimize(path.data());
  }
  state.SetItemsProcessed(state.iterations() * side * side);
  state.counters["total"] = path.back()->totalWeight();
}
BENCHMARK(BM_DijkstraSearch)->Arg(1000)->Arg(10000)->Arg(100000);

void BM_PriorityQueueDijkstraAnchor(benchmark::State& state) {
  const int side = SideFor(state);
  const int count = side * side;
  struct Edge {
    int to;
    float weight;
  };
  std::vector<std::vector<Edge>> adjacency(static_cast<std::size_t>(count));
  for (const auto& record : Lattice(side)) {
    adjacency[static_cast<std::size_t>(record.node0)].push_back({record.node1, record.weight});
    adjacency[static_cast<std::size_t>(record.node1)].push_back({record.node0, record.weight});
  }
  std::vector<float> total(static_cast<std::size_t>(count));
  std::vector<int> parent(static_cast<std::size_t>(count));
  std::vector<int> path;
  using Entry = std::pair<float, int>;
  for (auto _ : state) {
    std::fill(total.begin(), total.end(), std::numeric_limits<float>::max());
    std::fill(parent.begin(), parent.end(), -1);
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> queue;
    total[0] = 0;
    queue.push({0.0f, 0});
    while (!queue.empty()) {
      const auto [distance, node] = queue.top();
      queue.pop();
      if (distance > total[static_cast<std::size_t>(node)]) continue;
      if (node == count - 1) break;
      for (const Edge& edge : adjacency[static_cast<std::size_t>(node)]) {
        const float candidate = distance + edge.weight;
        if (candidate < total[static_cast<std::size_t>(edge.to)]) {
          total[static_cast<std::size_t>(edge.to)] = candidate;
          parent[static_cast<std::size_t>(edge.to)] = node;
          queue.push({candidate, edge.to});
        }
      }
    }
    path.clear();
    for (int node = count - 1; node >= 0; node = parent[static_cast<std::size_t>(node)]) {
      path.push_back(node);
    }
    benchmark::DoNotOptimize(path.data());
  }
  state.SetItemsProcessed(state.iterations() * count);
  state.counters["total"] = total.back();
}
BENCHMARK(BM_PriorityQueueDijkstraAnchor)->Arg(1000)->Arg(10000)->Arg(100000);

}  // namespace
