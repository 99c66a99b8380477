#pragma once

#include "CoreTypes.h"
#include "Templates/UnrealTemplate.h"
#include <optional>

template <typename OptionalType>
class TOptional
{
public:
	TOptional() = default;
	TOptional(const OptionalType& Value) : Impl(Value) {}
	TOptional(OptionalType&& Value) : Impl(MoveTemp(Value)) {}

	bool IsSet() const { return Impl.has_value(); }
	explicit operator bool() const { return Impl.has_value(); }
	const OptionalType& GetValue() const { check(IsSet()); return *Impl; }
	OptionalType& GetValue() { check(IsSet()); return *Impl; }
	const OptionalType& Get(const OptionalType& DefaultValue) const { return IsSet() ? *Impl : DefaultValue; }
	const OptionalType* GetPtrOrNull() const { return IsSet() ? &*Impl : nullptr; }
	OptionalType* GetPtrOrNull() { return IsSet() ? &*Impl : nullptr; }
	void Reset() { Impl.reset(); }
	template <typename... ArgsType>
	OptionalType& Emplace(ArgsType&&... Args) { return Impl.emplace(Forward<ArgsType>(Args)...); }
	const OptionalType& operator*() const { return GetValue(); }
	OptionalType& operator*() { return GetValue(); }
	const OptionalType* operator->() const { return &GetValue(); }
	OptionalType* operator->() { return &GetValue(); }
	bool operator==(const TOptional& Other) const { return Impl == Other.Impl; }
	bool operator!=(const TOptional& Other) const { return Impl != Other.Impl; }

private:
	std::optional<OptionalType> Impl;
};
