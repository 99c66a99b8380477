#pragma once

#include "CoreTypes.h"
#include "Templates/UnrealTemplate.h"
#include <memory>

template <typename T, typename Deleter = std::default_delete<T>>
class TUniquePtr : public std::unique_ptr<T, Deleter>
{
	using Super = std::unique_ptr<T, Deleter>;

public:
	using Super::Super;
	TUniquePtr() = default;
	TUniquePtr(Super&& Other) : Super(MoveTemp(Other)) {}
	template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
	TUniquePtr(TUniquePtr<U>&& Other) : Super(Other.release()) {}

	T* Get() const { return Super::get(); }
	bool IsValid() const { return Super::get() != nullptr; }
	void Reset(T* NewPtr = nullptr) { Super::reset(NewPtr); }
	T* Release() { return Super::release(); }
};

template <typename T, typename... ArgTypes>
TUniquePtr<T> MakeUnique(ArgTypes&&... Args)
{
	return TUniquePtr<T>(new T(Forward<ArgTypes>(Args)...));
}
