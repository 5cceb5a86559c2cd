#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "framework/services/core/range_float.h"

// An interval tree over float ranges with a fixed, complete node structure: entries are added,
// Build() places each in the deepest node that contains it whole, and queries skip every subtree
// whose range misses the query.
namespace Zarn::Core::BinarySearch {

template <class T>
class BinarySearchEntry {
 public:
  BinarySearchEntry(RangeFloat range, T userData) : Range(range), UserData(std::move(userData)) {}

  const RangeFloat Range;
  const T UserData;
};

// Counters of the last query: every visited node (pruned ones included) and every matching entry.
struct BinarySearchStatistics {
  std::int32_t entriesIterations = 0;
  std::int32_t nodesIterations = 0;

  void ReportNodeIteration() { ++nodesIterations; }
  void ReportEntryIteration() { ++entriesIterations; }
  void Clear() {
    entriesIterations = 0;
    nodesIterations = 0;
  }
};

template <class T>
class BinarySearchNode {
 public:
  using Entry = std::shared_ptr<const BinarySearchEntry<T>>;

  // A node of depth d > 0 has two children of depth d - 1; the leaves have none.
  explicit BinarySearchNode(std::int32_t depth)
      : Left(depth > 0 ? std::make_unique<BinarySearchNode>(depth - 1) : nullptr),
        Right(depth > 0 ? std::make_unique<BinarySearchNode>(depth - 1) : nullptr) {}

  const RangeFloat& Range() const { return _range; }
  std::span<const Entry> Entries() const { return _entries; }

  // Sets this node's range and splits it at the midpoint for the children.
  void SetRange(RangeFloat range) {
    _range = range;
    if (Left) {
      const float mid = (range.min + range.max) * 0.5f;
      Left->SetRange(RangeFloat(range.min, mid));
      Right->SetRange(RangeFloat(mid, range.max));
    }
  }

  // Sinks the entry into the deepest descendant that contains it whole, left first; this node
  // keeps it when neither child does.
  void AddEntry(Entry entry) {
    if (Place(Left.get(), entry) || Place(Right.get(), entry)) {
      return;
    }
    _entries.push_back(std::move(entry));
  }

  // Appends, in pre-order, the entries overlapping the query (touching ends overlap).
  void GetEntries(BinarySearchStatistics& statistics, RangeFloat query,
                  std::vector<Entry>& result) const {
    statistics.ReportNodeIteration();
    if (!CheckRange(query, _range)) {
      return;
    }
    GetThisEntries(statistics, query, result);
    if (Left) {
      Left->GetEntries(statistics, query, result);
    }
    if (Right) {
      Right->GetEntries(statistics, query, result);
    }
  }

  // Back to range (0, 0) without entries, here and below; the children are kept.
  void Clear() {
    _range = RangeFloat(0.0f, 0.0f);
    _entries.clear();
    if (Left) {
      Left->Clear();
    }
    if (Right) {
      Right->Clear();
    }
  }

  const std::unique_ptr<BinarySearchNode> Left;
  const std::unique_ptr<BinarySearchNode> Right;

 private:
  void GetThisEntries(BinarySearchStatistics& statistics, RangeFloat query,
                      std::vector<Entry>& result) const {
    for (const Entry& entry : _entries) {
      if (CheckRange(query, entry->Range)) {
        statistics.ReportEntryIteration();
        result.push_back(entry);
      }
    }
  }

  static bool CheckRange(RangeFloat query, RangeFloat range) {
    return !(query.max < range.min || range.max < query.min);
  }

  static bool Place(BinarySearchNode* node, const Entry& entry) {
    if (node == nullptr || !node->_range.IsInRange(entry->Range.min) ||
        !node->_range.IsInRange(entry->Range.max)) {
      return false;
    }
    node->AddEntry(entry);
    return true;
  }

  RangeFloat _range;
  std::vector<Entry> _entries;
};

template <class T>
class BinarySearchFloat {
 public:
  using Entry = std::shared_ptr<const BinarySearchEntry<T>>;

  // A complete tree of depth + 1 levels, made once and kept across Build() and Clear().
  explicit BinarySearchFloat(std::int32_t depth)
      : _root(std::make_unique<BinarySearchNode<T>>(depth)) {}

  // Records the entry and widens the hull; the tree only sees it at the next Build().
  Entry AddEntry(RangeFloat range, T userData) {
    auto entry = std::make_shared<const BinarySearchEntry<T>>(range, std::move(userData));
    if (!_hasRange) {
      _range = range;
      _hasRange = true;
    } else {
      if (range.min < _range.min) {
        _range.min = range.min;
      }
      if (range.max > _range.max) {
        _range.max = range.max;
      }
    }
    _entries.push_back(entry);
    return entry;
  }

  void Build() {
    _root->Clear();
    _root->SetRange(_range);
    for (const Entry& entry : _entries) {
      _root->AddEntry(entry);
    }
  }

  // Replaces `result` with the entries overlapping the query and counts the work in Statistics().
  void GetEntries(RangeFloat query, std::vector<Entry>& result) {
    result.clear();
    _statistics.Clear();
    _root->GetEntries(_statistics, query, result);
  }

  void Clear() {
    _hasRange = false;
    _range = RangeFloat(0.0f, 0.0f);
    _root->Clear();
    _entries.clear();
  }

  const BinarySearchStatistics& Statistics() const { return _statistics; }

 private:
  BinarySearchStatistics _statistics;
  std::vector<Entry> _entries;
  std::unique_ptr<BinarySearchNode<T>> _root;
  RangeFloat _range;
  bool _hasRange = false;
};

}  // namespace Zarn::Core::BinarySearch
