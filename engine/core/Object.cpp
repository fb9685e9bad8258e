/*
 * Gives each object a unique id and the control block its handles share, and holds the clone
 * context that copied handles report to.
 */
#include "engine/core/Object.h"

#include <atomic>

#include "engine/core/CloneContext.h"

namespace engine {

namespace {
std::uint64_t NextObjectId() {
  static std::uint64_t next = 1;
  return next++;
}
detail::CloneContext* g_cloneContext = nullptr;
}  // namespace

namespace detail {
CloneContext* ActiveCloneContext() { return g_cloneContext; }
void RecordClonedHandle(CloneContext* ctx, std::shared_ptr<ControlBlock>* slot) {
  ctx->handles.push_back(slot);
}
}  // namespace detail

detail::CloneScope::CloneScope(CloneContext& ctx) : previous_(g_cloneContext) {
  // Scopes may nest: the destructor puts the previous context back.
  g_cloneContext = &ctx;
}
detail::CloneScope::~CloneScope() { g_cloneContext = previous_; }

Object::Object() : id_(NextObjectId()), control_(std::make_shared<ControlBlock>()) {
  control_->object = this;
}

Object::Object(const Object& other)
    : name_(other.name_), id_(NextObjectId()), control_(std::make_shared<ControlBlock>()) {
  // A copy has its own block and id, so handles to the original never lead to it.
  control_->object = this;
}

Object::~Object() { control_->object = nullptr; }

}  // namespace engine
