/*
 * Wraps std::optional, which holds the value and the set state, behind the engine's interface. The
 * dereferencing operators go through GetValue and its check, while Get and GetPtrOrNull handle the
 * unset state without one.
 */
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
	// Declared as the engine declares them (not noexcept).
	TOptional(const TOptional& Other) : Impl(Other.Impl) {}
	// Moving from a set optional leaves Other set, holding a moved-from value; call Reset on it if
	// it must become unset.
	TOptional(TOptional&& Other) : Impl(MoveTemp(Other.Impl)) {}
	TOptional& operator=(const TOptional& Other)
	{
		Impl = Other.Impl;
		return *this;
	}
	TOptional& operator=(TOptional&& Other)
	{
		Impl = MoveTemp(Other.Impl);
		return *this;
	}
	TOptional& operator=(const OptionalType& Value)
	{
		Impl = Value;
		return *this;
	}
	TOptional& operator=(OptionalType&& Value)
	{
		Impl = MoveTemp(Value);
		return *this;
	}

	bool IsSet() const { return Impl.has_value(); }
	explicit operator bool() const { return Impl.has_value(); }
	const OptionalType& GetValue() const { check(IsSet()); return *Impl; }
	OptionalType& GetValue() { check(IsSet()); return *Impl; }
	// Returns a reference to DefaultValue itself when unset, so a temporary passed here must not
	// be used past the full expression.
	const OptionalType& Get(const OptionalType& DefaultValue) const { return IsSet() ? *Impl : DefaultValue; }
	const OptionalType* GetPtrOrNull() const { return IsSet() ? &*Impl : nullptr; }
	OptionalType* GetPtrOrNull() { return IsSet() ? &*Impl : nullptr; }
	void Reset() { Impl.reset(); }
	// Destroys a value already held before building the new one in place, so references to the old
	// value end here.
	template <typename... ArgsType>
	OptionalType& Emplace(ArgsType&&... Args) { return Impl.emplace(Forward<ArgsType>(Args)...); }
	const OptionalType& operator*() const { return GetValue(); }
	OptionalType& operator*() { return GetValue(); }
	const OptionalType* operator->() const { return &GetValue(); }
	OptionalType* operator->() { return &GetValue(); }
	// Two unset optionals are equal, and an unset one never equals a set one; values are compared
	// only when both are set.
	bool operator==(const TOptional& Other) const { return Impl == Other.Impl; }
	bool operator!=(const TOptional& Other) const { return Impl != Other.Impl; }

private:
	std::optional<OptionalType> Impl;
};
