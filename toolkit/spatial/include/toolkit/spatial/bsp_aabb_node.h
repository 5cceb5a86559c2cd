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
  explicit BspItemNode(T item) : _item(std::move(item)) {}
  BspItemNode(const BspItemNode&) = delete;
  BspItemNode& operator=(const BspItemNode&) = delete;
  ~BspItemNode() { Remove(); }

  const T& item() const { return _item; }
  BspAabbNode<T>* parent() const { return _parent; }

  // Leaves the partition node that holds it, if any.
  void Remove() {
    if (_parent != nullptr) _parent->Remove(*this);
  }

 private:
  friend class BspAabbNode<T>;

  T _item;
  BspAabbNode<T>* _parent = nullptr;
};

// A node of the fixed partition: a box, either no children or two halves of the box, and the
// items that fit this box but neither half.
template <class T>
class BspAabbNode {
 public:
  // The subtree of `depth` levels below a node with this box: each level halves its box across
  // the longest side.
  BspAabbNode(const engine::Bounds& bounds, int depth) : _bounds(bounds) {
    if (depth <= 0) return;
    engine::Bounds half0;
    engine::Bounds half1;
    BoundsSplitExtension::LongAxisSplit(bounds, half0, half1);
    _childs0 = std::make_unique<BspAabbNode>(half0, depth - 1);
    _childs1 = std::make_unique<BspAabbNode>(half1, depth - 1);
  }
  BspAabbNode(const BspAabbNode&) = delete;
  BspAabbNode& operator=(const BspAabbNode&) = delete;
  // Item nodes still held here are let go; the children do the same for theirs.
  ~BspAabbNode() {
    for (BspItemNode<T>* itemNode : _items) itemNode->_parent = nullptr;
  }

  const engine::Bounds& bounds() const { return _bounds; }
  // The half on the positive side of the split axis, and the other; both none in a leaf.
  const BspAabbNode* childs0() const { return _childs0.get(); }
  const BspAabbNode* childs1() const { return _childs1.get(); }
  // The item nodes held here, in the order they were added.
  std::span<BspItemNode<T>* const> items() const { return _items; }

  bool IsVisible(const FrustumWorldPlanes& frustum) const { return frustum.IsVisible(_bounds); }
  bool Contains(const IAabbCheck<T>& aabbCheck, const T& item) const {
    return aabbCheck.Contains(_bounds, item);
  }

  // The deepest node on the path of first-fitting halves; this node when neither half holds the
  // item, also when this node itself does not.
  BspAabbNode& SearchNode(const IAabbCheck<T>& aabbCheck, const T& item) {
    BspAabbNode* node = this;
    while (true) {
      if (node->_childs0 != nullptr && node->_childs0->Contains(aabbCheck, item)) {
        node = node->_childs0.get();
      } else if (node->_childs1 != nullptr && node->_childs1->Contains(aabbCheck, item)) {
        node = node->_childs1.get();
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
    if (_childs0 != nullptr) _childs0->SearchNodes(frustum, result);
    if (_childs1 != nullptr) _childs1->SearchNodes(frustum, result);
  }

  // Appends this node and all its descendants, in pre-order.
  void GetAllNodes(std::vector<const BspAabbNode*>& result) const {
    result.push_back(this);
    if (_childs0 != nullptr) _childs0->GetAllNodes(result);
    if (_childs1 != nullptr) _childs1->GetAllNodes(result);
  }

  // Appends the items held here that the check lets through; every one without a check.
  void Search(const IFrustumCheck<T>* frustumCheck, const FrustumWorldPlanes& frustum,
              std::vector<T>& result) const {
    if (frustumCheck == nullptr) {
      AddItemsToList(result);
      return;
    }
    for (const T& item : _values) {
      if (frustumCheck->IsVisible(frustum, item)) result.push_back(item);
    }
  }

  void AddItemsToList(std::vector<T>& result) const {
    result.insert(result.end(), _values.begin(), _values.end());
  }

  // Holds the item node from now on; it leaves the node that held it before.
  void Add(BspItemNode<T>& itemNode) {
    itemNode.Remove();
    _items.push_back(&itemNode);
    try {
      _values.push_back(itemNode.item());
    } catch (...) {
      _items.pop_back();
      throw;
    }
    itemNode._parent = this;
  }

  void Remove(BspItemNode<T>& itemNode) {
    const auto found = std::find(_items.begin(), _items.end(), &itemNode);
    if (found == _items.end()) return;
    _values.erase(_values.begin() + (found - _items.begin()));
    _items.erase(found);
    itemNode._parent = nullptr;
  }

 private:
  template <class, class, class>
  friend class DynamicBspTree;

  // Lets go of every item node in the subtree at once.
  void ReleaseItems() {
    for (BspItemNode<T>* itemNode : _items) itemNode->_parent = nullptr;
    _items.clear();
    _values.clear();
    if (_childs0 != nullptr) _childs0->ReleaseItems();
    if (_childs1 != nullptr) _childs1->ReleaseItems();
  }

  engine::Bounds _bounds;
  std::unique_ptr<BspAabbNode> _childs0;
  std::unique_ptr<BspAabbNode> _childs1;
  std::vector<BspItemNode<T>*> _items;
  // The items of _items, side by side, so that a search reads them without visiting each node.
  std::vector<T> _values;
};

}  // namespace Zarn::Splines::Core::Frustum::Bsp
