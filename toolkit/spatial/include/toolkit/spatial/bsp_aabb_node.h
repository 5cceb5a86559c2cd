#pragma once

#include <algorithm>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "engine/math/bounds.h"
#include "toolkit/spatial/aabb.h"
#include "toolkit/spatial/bounds_split_extension.h"
#include "toolkit/spatial/frustum_world_planes.h"

namespace Zarn::Splines::Core::Frustum::Bsp {

template <class T>
class BspAabbNode;

template <class T, class Hash, class KeyEqual>
class DynamicBspTree;

// One item as the tree stores it, and the partition node that holds it (none while outside the
// partition). An item node is in at most one partition node at a time, and leaves it when it is
// destroyed.
template <class T>
class BspItemNode {
 public:
  explicit BspItemNode(T item) : item_(std::move(item)) {}
  BspItemNode(const BspItemNode&) = delete;
  BspItemNode& operator=(const BspItemNode&) = delete;
  ~BspItemNode() { Remove(); }

  const T& item() const { return item_; }
  BspAabbNode<T>* parent() const { return parent_; }

  // Leaves the partition node that holds it, if any.
  void Remove() {
    if (parent_ != nullptr) parent_->Remove(*this);
  }

 private:
  friend class BspAabbNode<T>;

  T item_;
  BspAabbNode<T>* parent_ = nullptr;
};

// A node of the fixed partition: a box, either no children or two halves of the box, and the
// items that fit this box but neither half.
template <class T>
class BspAabbNode {
 public:
  // The subtree of `depth` levels below a node with this box: each level halves its box across
  // the longest side.
  BspAabbNode(const engine::Bounds& bounds, int depth) : bounds_(bounds) {
    if (depth <= 0) return;
    engine::Bounds half0;
    engine::Bounds half1;
    BoundsSplitExtension::LongAxisSplit(bounds, half0, half1);
    childs0_ = std::make_unique<BspAabbNode>(half0, depth - 1);
    childs1_ = std::make_unique<BspAabbNode>(half1, depth - 1);
  }
  BspAabbNode(const BspAabbNode&) = delete;
  BspAabbNode& operator=(const BspAabbNode&) = delete;
  // Item nodes still held here are let go; the children do the same for theirs.
  ~BspAabbNode() {
    for (BspItemNode<T>* itemNode : items_) itemNode->parent_ = nullptr;
  }

  const engine::Bounds& bounds() const { return bounds_; }
  // The half on the positive side of the split axis, and the other; both none in a leaf.
  const BspAabbNode* childs0() const { return childs0_.get(); }
  const BspAabbNode* childs1() const { return childs1_.get(); }
  // The item nodes held here, in the order they were added.
  std::span<BspItemNode<T>* const> items() const { return items_; }

  bool IsVisible(const FrustumWorldPlanes& frustum) const { return frustum.IsVisible(bounds_); }
  bool Contains(const IAabbCheck<T>& aabbCheck, const T& item) const {
    return aabbCheck.Contains(bounds_, item);
  }

  // The deepest node on the path of first-fitting halves; this node when neither half holds the
  // item, also when this node itself does not.
  BspAabbNode& SearchNode(const IAabbCheck<T>& aabbCheck, const T& item) {
    BspAabbNode* node = this;
    while (true) {
      if (node->childs0_ != nullptr && node->childs0_->Contains(aabbCheck, item)) {
        node = node->childs0_.get();
      } else if (node->childs1_ != nullptr && node->childs1_->Contains(aabbCheck, item)) {
        node = node->childs1_.get();
      } else {
        return *node;
      }
    }
  }

  // Appends this node and its descendants that meet the frustum, in pre-order; a node outside
  // the frustum hides its whole subtree.
  void SearchNodes(const FrustumWorldPlanes& frustum,
                   std::vector<const BspAabbNode*>& result) const {
    if (!IsVisible(frustum)) return;
    result.push_back(this);
    if (childs0_ != nullptr) childs0_->SearchNodes(frustum, result);
    if (childs1_ != nullptr) childs1_->SearchNodes(frustum, result);
  }

  // Appends this node and all its descendants, in pre-order.
  void GetAllNodes(std::vector<const BspAabbNode*>& result) const {
    result.push_back(this);
    if (childs0_ != nullptr) childs0_->GetAllNodes(result);
    if (childs1_ != nullptr) childs1_->GetAllNodes(result);
  }

  // Appends the items held here that the check lets through; every one without a check.
  void Search(const IFrustumCheck<T>* frustumCheck, const FrustumWorldPlanes& frustum,
              std::vector<T>& result) const {
    if (frustumCheck == nullptr) {
      AddItemsToList(result);
      return;
    }
    for (const T& item : values_) {
      if (frustumCheck->IsVisible(frustum, item)) result.push_back(item);
    }
  }

  void AddItemsToList(std::vector<T>& result) const {
    result.insert(result.end(), values_.begin(), values_.end());
  }

  // Holds the item node from now on; it leaves the node that held it before.
  void Add(BspItemNode<T>& itemNode) {
    itemNode.Remove();
    items_.push_back(&itemNode);
    try {
      values_.push_back(itemNode.item());
    } catch (...) {
      items_.pop_back();
      throw;
    }
    itemNode.parent_ = this;
  }

  void Remove(BspItemNode<T>& itemNode) {
    const auto found = std::find(items_.begin(), items_.end(), &itemNode);
    if (found == items_.end()) return;
    values_.erase(values_.begin() + (found - items_.begin()));
    items_.erase(found);
    itemNode.parent_ = nullptr;
  }

 private:
  template <class, class, class>
  friend class DynamicBspTree;

  // Lets go of every item node in the subtree at once.
  void ReleaseItems() {
    for (BspItemNode<T>* itemNode : items_) itemNode->parent_ = nullptr;
    items_.clear();
    values_.clear();
    if (childs0_ != nullptr) childs0_->ReleaseItems();
    if (childs1_ != nullptr) childs1_->ReleaseItems();
  }

  engine::Bounds bounds_;
  std::unique_ptr<BspAabbNode> childs0_;
  std::unique_ptr<BspAabbNode> childs1_;
  std::vector<BspItemNode<T>*> items_;
  // The items of items_, side by side, so that a search reads them without visiting each node.
  std::vector<T> values_;
};

}  // namespace Zarn::Splines::Core::Frustum::Bsp
