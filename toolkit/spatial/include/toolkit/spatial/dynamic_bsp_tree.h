#pragma once

#include <functional>
#include <iterator>
#include <list>
#include <memory>
#include <ranges>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math/bounds.h"
#include "engine/math/vec3.h"
#include "toolkit/spatial/aabb.h"
#include "toolkit/spatial/bsp_aabb_node.h"
#include "toolkit/spatial/frustum_world_planes.h"

namespace Zarn::Splines::Core::Frustum::Bsp {

// The box a partition covers and how many times it is halved.
struct DynamicBspTreeConfig {
  engine::Bounds bounds;
  int depth = 0;

  constexpr DynamicBspTreeConfig(engine::Bounds boundsValue, int depthValue)
      : bounds(boundsValue), depth(depthValue) {}
};

// A spatial index of items with boxes for finding the ones a camera may see. The partition is
// fixed: built once from a box halved `depth` times across its longest side, so a tree of depth d
// has 2^(d+1) - 1 nodes. Each item sits in the deepest node whose box holds its box. A search
// walks only the nodes that meet the frustum and tests only their items.
//
// The tree does not watch its items: after items move, call InsertOrUpdate for them or
// UpdateItems. Items are told apart by Hash and KeyEqual. Main thread only; a search must not
// start from inside another search of the same tree (a check that tries it gets a logic_error).
template <class T, class Hash = std::hash<T>, class KeyEqual = std::equal_to<T>>
class DynamicBspTree {
 public:
  using Node = BspAabbNode<T>;
  using ItemNode = BspItemNode<T>;

  // A 1024 cube around the origin, halved 8 times: 511 nodes, leaves of 256 x 128 x 128.
  static constexpr DynamicBspTreeConfig defaultConfig{
      engine::Bounds(engine::Vec3(0, 0, 0), engine::Vec3(1024, 1024, 1024)), 8};
  // A partition of depth 20 already has two million nodes.
  static constexpr int kMaxDepth = 20;

  // Replaceable by the caller. Without a frustumCheck a search returns every item of the visible
  // nodes; an aabbCheck is needed to place items.
  std::unique_ptr<IFrustumCheck<T>> frustumCheck = std::make_unique<FrustumCheckAabb<T>>();
  std::unique_ptr<IAabbCheck<T>> aabbCheck = std::make_unique<AabbCheck<T>>();

  DynamicBspTree() : DynamicBspTree(defaultConfig) {}
  explicit DynamicBspTree(const DynamicBspTreeConfig& config) { SetConfig(config); }
  // Item nodes point at the partition, so a tree stays where it was made.
  DynamicBspTree(const DynamicBspTree&) = delete;
  DynamicBspTree& operator=(const DynamicBspTree&) = delete;
  // Lets go of every item node in one walk, so that destroying them costs nothing each.
  ~DynamicBspTree() { _root->ReleaseItems(); }

  // Builds a new partition and places every item in it again, in insertion order. A depth below
  // 0 or above kMaxDepth is refused (std::invalid_argument) and the tree stays as it was.
  void SetConfig(const DynamicBspTreeConfig& config) {
    if (config.depth < 0 || config.depth > kMaxDepth) {
      throw std::invalid_argument("a partition depth must be from 0 to " +
                                  std::to_string(kMaxDepth) + ", not " +
                                  std::to_string(config.depth));
    }
    if (!_itemNodes.empty()) BoxCheck();
    auto root = std::make_unique<Node>(config.bounds, config.depth);
    if (_root != nullptr) _root->ReleaseItems();
    _root = std::move(root);
    for (ItemNode& itemNode : _itemNodes) Insert(itemNode);
  }

  // Every item leaves the tree; the partition stays.
  void Clear() {
    _root->ReleaseItems();
    _itemsMap.clear();
    _itemNodes.clear();
  }

  bool Contains(const T& item) const { return _itemsMap.contains(item); }

  // Places a new item, or re-places a known one whose box has left its node's box. An item that
  // still fits its node stays there even when it would now fit a smaller one.
  void InsertOrUpdate(const T& item) {
    BoxCheck();
    if (const auto found = _itemsMap.find(item); found != _itemsMap.end()) {
      Update(*found->second);
      return;
    }
    _itemNodes.emplace_back(item);
    const auto itemNode = std::prev(_itemNodes.end());
    try {
      _itemsMap.emplace(item, itemNode);
    } catch (...) {
      _itemNodes.pop_back();
      throw;
    }
    Insert(*itemNode);
  }

  template <std::ranges::input_range Items>
  void InsertOrUpdateRange(Items&& items) {
    for (const auto& item : items) InsertOrUpdate(item);
  }

  // Re-places every item whose box has left its node's box, in insertion order.
  void UpdateItems() {
    if (_itemNodes.empty()) return;
    BoxCheck();
    for (ItemNode& itemNode : _itemNodes) Update(itemNode);
  }

  // std::out_of_range when the item is not in the tree, which then stays as it was.
  void Remove(const T& item) {
    const auto found = _itemsMap.find(item);
    if (found == _itemsMap.end()) throw std::out_of_range("the item is not in the tree");
    const auto itemNode = found->second;
    _itemsMap.erase(found);
    _itemNodes.erase(itemNode);
  }

  // Every node, in pre-order (a node, its first half's subtree, then its second half's).
  void GetAllNodes(std::vector<const Node*>& result) const {
    result.clear();
    _root->GetAllNodes(result);
  }

  // The nodes that meet the frustum, in pre-order.
  void SearchNodes(const FrustumWorldPlanes& frustum, std::vector<const Node*>& result) const {
    result.clear();
    _root->SearchNodes(frustum, result);
  }

  // Every item, node by node in pre-order and within a node in insertion order.
  void GetAll(std::vector<T>& result) {
    const SearchScope scope(*this);
    result.clear();
    _visibleNodes.clear();
    _root->GetAllNodes(_visibleNodes);
    for (const Node* node : _visibleNodes) node->AddItemsToList(result);
  }

  // The items of the nodes that meet the frustum that frustumCheck lets through, in the order of
  // GetAll.
  void Search(const FrustumWorldPlanes& frustum, std::vector<T>& result) {
    const SearchScope scope(*this);
    result.clear();
    _visibleNodes.clear();
    _root->SearchNodes(frustum, _visibleNodes);
    for (const Node* node : _visibleNodes) node->Search(frustumCheck.get(), frustum, result);
  }

 private:
  // Marks a search under way: the node list it walks is shared by every search of the tree.
  class SearchScope {
   public:
    explicit SearchScope(DynamicBspTree& tree) : _tree(tree) {
      if (_tree._searching) {
        throw std::logic_error("a search of the tree was started from inside another search");
      }
      _tree._searching = true;
    }
    SearchScope(const SearchScope&) = delete;
    SearchScope& operator=(const SearchScope&) = delete;
    ~SearchScope() { _tree._searching = false; }

   private:
    DynamicBspTree& _tree;
  };

  const IAabbCheck<T>& BoxCheck() const {
    if (aabbCheck == nullptr) throw std::logic_error("the tree has no aabbCheck to place items");
    return *aabbCheck;
  }

  void Insert(ItemNode& itemNode) { _root->SearchNode(*aabbCheck, itemNode.item()).Add(itemNode); }

  void Update(ItemNode& itemNode) {
    const Node* parent = itemNode.parent();
    if (parent != nullptr && parent->Contains(*aabbCheck, itemNode.item())) return;
    itemNode.Remove();
    Insert(itemNode);
  }

  std::unique_ptr<Node> _root;
  // Insertion order, which UpdateItems and SetConfig keep.
  std::list<ItemNode> _itemNodes;
  std::unordered_map<T, typename std::list<ItemNode>::iterator, Hash, KeyEqual> _itemsMap;
  std::vector<const Node*> _visibleNodes;
  bool _searching = false;
};

}  // namespace Zarn::Splines::Core::Frustum::Bsp
