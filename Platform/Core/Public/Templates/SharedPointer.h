/*
 * Shared, never-null shared and weak pointers laid over std::shared_ptr and std::weak_ptr, which
 * do the counting and the deletion. One access struct reads and builds the shared kinds across
 * types, so converting or casting joins the existing control block, while a raw pointer or
 * MakeShared starts a new one. A weak pointer does not keep its object alive and has to be pinned
 * into a shared pointer before use. An object whose class derives from TSharedFromThis can hand
 * out references to itself, but only while a shared pointer already owns it. Mode only keeps types
 * apart; the counting does not depend on it.
 */
#pragma once

#include "CoreTypes.h"
#include "Templates/TypeHash.h"
#include "Templates/UnrealTemplate.h"
#include "Templates/SharedPointerFwd.h"
#include "Templates/SharedPointerInternals.h"
#include <memory>

namespace UE::Core::Private
{
	// The wrappers have no public way in or out of the std pointers; this friend is the one
	// passage. Get returns a reference and so leaves the count alone.
	struct FSharedAccess
	{
		template <typename T, ESPMode M>
		static const std::shared_ptr<T>& Get(const TSharedPtr<T, M>& P) { return P.Impl; }
		template <typename T, ESPMode M>
		static const std::shared_ptr<T>& Get(const TSharedRef<T, M>& P) { return P.Impl; }
		// Fills an empty pointer, since TSharedPtr has no constructor from a std::shared_ptr. A
		// null Impl is fine here, which Pin relies on.
		template <typename T, ESPMode M>
		static TSharedPtr<T, M> MakePtr(std::shared_ptr<T> Impl) { TSharedPtr<T, M> P; P.Impl = MoveTemp(Impl); return P; }
		// Ends in the private constructor of TSharedRef, whose check rejects a null Impl.
		template <typename T, ESPMode M>
		static TSharedRef<T, M> MakeRef(std::shared_ptr<T> Impl) { return TSharedRef<T, M>(MoveTemp(Impl)); }
	};
}

// Non-null shared reference.
template <typename ObjectType, ESPMode Mode>
class TSharedRef
{
public:
	template <typename OtherType, typename = std::enable_if_t<std::is_convertible_v<OtherType*, ObjectType*>>>
	TSharedRef(const TSharedRef<OtherType, Mode>& Other) : Impl(UE::Core::Private::FSharedAccess::Get(Other)) {}
	// Starts a new control block, so Object must not be owned by another one already. Deletion
	// goes through ObjectType, so an object of a derived class needs a virtual destructor in
	// ObjectType.
	explicit TSharedRef(ObjectType* Object) : Impl(Object) { check(Object); }
	// Declared as the engine declares them (not noexcept).
	TSharedRef(const TSharedRef& Other) : Impl(Other.Impl) {}
	// Copies, so that Other stays non-null. Moving from a sole reference gives a count of 2 until
	// the source is destroyed, and IsUnique() is false for that time.
	TSharedRef(TSharedRef&& Other) : Impl(Other.Impl) {}
	TSharedRef& operator=(const TSharedRef& Other)
	{
		Impl = Other.Impl;
		return *this;
	}
	// Moving leaves the source pointing at the same object: a shared reference is never null.
	TSharedRef& operator=(TSharedRef&& Other)
	{
		Impl = Other.Impl;
		return *this;
	}

	ObjectType& Get() const { return *Impl; }
	ObjectType* operator->() const { return Impl.get(); }
	ObjectType& operator*() const { return *Impl; }
	TSharedPtr<ObjectType, Mode> ToSharedPtr() const { return TSharedPtr<ObjectType, Mode>(*this); }
	TWeakPtr<ObjectType, Mode> ToWeakPtr() const { return TWeakPtr<ObjectType, Mode>(*this); }
	int32 GetSharedReferenceCount() const { return static_cast<int32>(Impl.use_count()); }
	bool IsUnique() const { return Impl.use_count() == 1; }
	// Holds because the constructors that take a pointer check it, and no member, moves included,
	// empties Impl.
	bool IsValid() const { return true; }

private:
	// The check tests Impl and not InImpl, which has been moved from and is null by then.
	explicit TSharedRef(std::shared_ptr<ObjectType> InImpl) : Impl(MoveTemp(InImpl)) { check(Impl); }
	std::shared_ptr<ObjectType> Impl;
	friend struct UE::Core::Private::FSharedAccess;
	template <typename, ESPMode> friend class TSharedRef;
};

template <typename ObjectType, ESPMode Mode>
class TSharedPtr
{
public:
	// Empty; nullptr converts to the tag.
	TSharedPtr(SharedPointerInternals::FNullTag* = nullptr) {}
	// Object is passed on with its own type, so std::shared_ptr deletes it as an OtherType even
	// when ObjectType has no virtual destructor. It is explicit, so a raw pointer does not become
	// an owner by accident. As with TSharedRef, nothing else may own Object.
	template <typename OtherType, typename = std::enable_if_t<std::is_convertible_v<OtherType*, ObjectType*>>>
	explicit TSharedPtr(OtherType* Object) : Impl(Object) {}
	template <typename OtherType, typename = std::enable_if_t<std::is_convertible_v<OtherType*, ObjectType*>>>
	TSharedPtr(const TSharedPtr<OtherType, Mode>& Other) : Impl(UE::Core::Private::FSharedAccess::Get(Other)) {}
	template <typename OtherType, typename = std::enable_if_t<std::is_convertible_v<OtherType*, ObjectType*>>>
	TSharedPtr(const TSharedRef<OtherType, Mode>& Other) : Impl(UE::Core::Private::FSharedAccess::Get(Other)) {}
	TSharedPtr(const TSharedPtr& Other) : Impl(Other.Impl) {}
	// Unlike a TSharedRef, the source is left null and the count does not change.
	TSharedPtr(TSharedPtr&& Other) : Impl(MoveTemp(Other.Impl)) {}
	TSharedPtr& operator=(SharedPointerInternals::FNullTag*)
	{
		Reset();
		return *this;
	}
	TSharedPtr& operator=(const TSharedPtr& Other)
	{
		Impl = Other.Impl;
		return *this;
	}
	TSharedPtr& operator=(TSharedPtr&& Other)
	{
		Impl = MoveTemp(Other.Impl);
		return *this;
	}

	// The raw pointer does not own the object; it is good only while some shared pointer keeps the
	// object alive.
	ObjectType* Get() const { return Impl.get(); }
	ObjectType* operator->() const { check(Impl); return Impl.get(); }
	// A template, as the engine's, so that a pointer to an incomplete or void type may still be declared.
	template <typename DummyObjectType = ObjectType>
	DummyObjectType& operator*() const
	{
		check(Impl);
		return *Impl;
	}
	// The engine returns a const bool here; the qualifier is kept so that the declaration is the engine's.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wignored-qualifiers"
	const bool IsValid() const { return static_cast<bool>(Impl); }
#pragma GCC diagnostic pop
	explicit operator bool() const { return static_cast<bool>(Impl); }
	void Reset() { Impl.reset(); }
	// Halts on a null pointer, so test IsValid() first. This form adds a reference and leaves the
	// pointer set; the one for temporaries below hands its reference over and leaves the pointer
	// null.
	TSharedRef<ObjectType, Mode> ToSharedRef() const&
	{
		check(Impl);
		return UE::Core::Private::FSharedAccess::MakeRef<ObjectType, Mode>(Impl);
	}
	TSharedRef<ObjectType, Mode> ToSharedRef() &&
	{
		check(Impl);
		return UE::Core::Private::FSharedAccess::MakeRef<ObjectType, Mode>(MoveTemp(Impl));
	}
	TWeakPtr<ObjectType, Mode> ToWeakPtr() const { return TWeakPtr<ObjectType, Mode>(*this); }
	// Counts owners in the control block, not objects: an empty pointer gives 0, but one built
	// from a null raw pointer gives 1 while IsValid() is false. With other threads holding
	// references, the number may be out of date on return.
	int32 GetSharedReferenceCount() const { return static_cast<int32>(Impl.use_count()); }
	bool IsUnique() const { return Impl.use_count() == 1; }

private:
	std::shared_ptr<ObjectType> Impl;
	friend struct UE::Core::Private::FSharedAccess;
	template <typename, ESPMode> friend class TSharedPtr;
	template <typename, ESPMode> friend class TWeakPtr;
};

template <typename ObjectType, ESPMode Mode>
class TWeakPtr
{
public:
	// Empty; nullptr converts to the tag.
	TWeakPtr(SharedPointerInternals::FNullTag* = nullptr) {}
	TWeakPtr(const TWeakPtr& Other) : Impl(Other.Impl) {}
	TWeakPtr(TWeakPtr&& Other) : Impl(MoveTemp(Other.Impl)) {}
	TWeakPtr& operator=(SharedPointerInternals::FNullTag*)
	{
		Reset();
		return *this;
	}
	TWeakPtr& operator=(const TWeakPtr& Other)
	{
		Impl = Other.Impl;
		return *this;
	}
	TWeakPtr& operator=(TWeakPtr&& Other)
	{
		Impl = MoveTemp(Other.Impl);
		return *this;
	}
	// Only watches the object: the shared count does not rise, so the object can be destroyed
	// while this pointer still refers to it.
	template <typename OtherType, typename = std::enable_if_t<std::is_convertible_v<OtherType*, ObjectType*>>>
	TWeakPtr& operator=(const TSharedRef<OtherType, Mode>& Shared)
	{
		Impl = UE::Core::Private::FSharedAccess::Get(Shared);
		return *this;
	}
	template <typename OtherType, typename = std::enable_if_t<std::is_convertible_v<OtherType*, ObjectType*>>>
	TWeakPtr& operator=(const TSharedPtr<OtherType, Mode>& Shared)
	{
		Impl = UE::Core::Private::FSharedAccess::Get(Shared);
		return *this;
	}
	template <typename OtherType, typename = std::enable_if_t<std::is_convertible_v<OtherType*, ObjectType*>>>
	TWeakPtr(const TSharedPtr<OtherType, Mode>& Shared) : Impl(UE::Core::Private::FSharedAccess::Get(Shared)) {}
	template <typename OtherType, typename = std::enable_if_t<std::is_convertible_v<OtherType*, ObjectType*>>>
	TWeakPtr(const TSharedRef<OtherType, Mode>& Shared) : Impl(UE::Core::Private::FSharedAccess::Get(Shared)) {}
	template <typename OtherType, typename = std::enable_if_t<std::is_convertible_v<OtherType*, ObjectType*>>>
	TWeakPtr(const TWeakPtr<OtherType, Mode>& Other) : Impl(Other.Impl) {}

	// The lock tests and takes a reference in one atomic step, giving a null pointer if the object
	// is gone. Test the result and not IsValid() beforehand, as the last owner may let go in
	// between. The overload for temporaries does the same.
	TSharedPtr<ObjectType, Mode> Pin() const& { return UE::Core::Private::FSharedAccess::MakePtr<ObjectType, Mode>(Impl.lock()); }
	TSharedPtr<ObjectType, Mode> Pin() && { return UE::Core::Private::FSharedAccess::MakePtr<ObjectType, Mode>(Impl.lock()); }
	bool IsValid() const { return !Impl.expired(); }
	void Reset() { Impl.reset(); }
	// An expired or empty pointer locks to null, so HasSameObject(nullptr) is true for it.
	bool HasSameObject(const void* Other) const { return Impl.lock().get() == Other; }
	// Compares control blocks, not addresses, so the answer stays the same after the object dies.
	// Two expired pointers to different objects differ, two empty ones are equal, and an expired
	// one differs from an empty one.
	bool operator==(const TWeakPtr& Other) const { return !Impl.owner_before(Other.Impl) && !Other.Impl.owner_before(Impl); }
	bool operator!=(const TWeakPtr& Other) const { return !(*this == Other); }

private:
	std::weak_ptr<ObjectType> Impl;
	template <typename, ESPMode> friend class TWeakPtr;
	template <typename, ESPMode> friend class TSharedFromThis;
};

// ObjectType has to be the class that derives from this. The std base holds a weak reference that
// is filled in when the first shared pointer takes the object, through a raw pointer or
// MakeShared.
template <typename ObjectType, ESPMode Mode>
class TSharedFromThis : public std::enable_shared_from_this<ObjectType>
{
public:
	// shared_from_this throws std::bad_weak_ptr if no shared pointer owns the object, which
	// includes calls from its constructor and destructor.
	TSharedRef<ObjectType, Mode> AsShared() { return UE::Core::Private::FSharedAccess::MakeRef<ObjectType, Mode>(this->shared_from_this()); }
	TSharedRef<const ObjectType, Mode> AsShared() const
	{
		return UE::Core::Private::FSharedAccess::MakeRef<const ObjectType, Mode>(this->shared_from_this());
	}
	// Goes through AsShared and so needs a living owner as well, although the result is weak.
	TWeakPtr<ObjectType, Mode> AsWeak() { return TWeakPtr<ObjectType, Mode>(AsShared()); }
	bool DoesSharedInstanceExist() const { return !this->weak_from_this().expired(); }

protected:
	// Gives a reference of the caller's own type where AsShared would give the base's: if B
	// derives from A and A from TSharedFromThis<A>, SharedThis(this) within B yields a
	// TSharedRef<B>. It joins the existing count.
	template <typename OtherType>
	static TSharedRef<OtherType, Mode> SharedThis(OtherType* This)
	{
		return UE::Core::Private::FSharedAccess::MakeRef<OtherType, Mode>(std::static_pointer_cast<OtherType>(This->shared_from_this()));
	}
};

// std::make_shared calls the constructor, so it must be accessible there; a class with a private
// constructor needs MakeShareable on a pointer it created itself. Object and count normally share
// one allocation, whose memory remains while weak pointers are left.
template <typename ObjectType, ESPMode Mode = ESPMode::ThreadSafe, typename... ArgTypes>
TSharedRef<ObjectType, Mode> MakeShared(ArgTypes&&... Args)
{
	return UE::Core::Private::FSharedAccess::MakeRef<ObjectType, Mode>(std::make_shared<ObjectType>(Forward<ArgTypes>(Args)...));
}

// Carries the pointer from MakeShareable until the target type is known. It owns nothing:
// unconverted, the object is not deleted, and each conversion starts a separate control block, so
// convert it exactly once.
template <typename ObjectType>
struct TRawPtrProxy
{
	ObjectType* Object;
	template <typename T, ESPMode M>
	operator TSharedPtr<T, M>() const { return TSharedPtr<T, M>(Object); }
	template <typename T, ESPMode M>
	operator TSharedRef<T, M>() const { return TSharedRef<T, M>(Object); }
};

template <typename ObjectType>
TRawPtrProxy<ObjectType> MakeShareable(ObjectType* Object) { return TRawPtrProxy<ObjectType>{Object}; }

// The result shares ownership with P, and a null P gives a null result. The cast is unchecked, so
// the object must really be a ToType.
template <typename ToType, typename FromType, ESPMode Mode>
TSharedPtr<ToType, Mode> StaticCastSharedPtr(const TSharedPtr<FromType, Mode>& P)
{
	return UE::Core::Private::FSharedAccess::MakePtr<ToType, Mode>(std::static_pointer_cast<ToType>(UE::Core::Private::FSharedAccess::Get(P)));
}
template <typename ToType, typename FromType, ESPMode Mode>
TSharedRef<ToType, Mode> StaticCastSharedRef(const TSharedRef<FromType, Mode>& P)
{
	return UE::Core::Private::FSharedAccess::MakeRef<ToType, Mode>(std::static_pointer_cast<ToType>(UE::Core::Private::FSharedAccess::Get(P)));
}
template <typename ToType, typename FromType, ESPMode Mode>
TSharedPtr<ToType, Mode> ConstCastSharedPtr(const TSharedPtr<FromType, Mode>& P)
{
	return UE::Core::Private::FSharedAccess::MakePtr<ToType, Mode>(std::const_pointer_cast<ToType>(UE::Core::Private::FSharedAccess::Get(P)));
}
// Removes or adds const without a new control block; writing through the result is valid only if
// the object was not created const.
template <typename ToType, typename FromType, ESPMode Mode>
TSharedRef<ToType, Mode> ConstCastSharedRef(const TSharedRef<FromType, Mode>& P)
{
	return UE::Core::Private::FSharedAccess::MakeRef<ToType, Mode>(std::const_pointer_cast<ToType>(UE::Core::Private::FSharedAccess::Get(P)));
}

// Pointers compare by the object they point to.
template <class ObjectTypeA, class ObjectTypeB, ESPMode Mode>
FORCEINLINE bool operator==(TSharedRef<ObjectTypeA, Mode> const& InSharedRefA, TSharedRef<ObjectTypeB, Mode> const& InSharedRefB)
{
	return &(InSharedRefA.Get()) == &(InSharedRefB.Get());
}
template <class ObjectTypeA, class ObjectTypeB, ESPMode Mode>
FORCEINLINE bool operator!=(TSharedRef<ObjectTypeA, Mode> const& InSharedRefA, TSharedRef<ObjectTypeB, Mode> const& InSharedRefB)
{
	return &(InSharedRefA.Get()) != &(InSharedRefB.Get());
}
// Two null pointers are equal. Both sides must have the same Mode, since one parameter is deduced
// from the two.
template <class ObjectTypeA, class ObjectTypeB, ESPMode Mode>
FORCEINLINE bool operator==(TSharedPtr<ObjectTypeA, Mode> const& InSharedPtrA, TSharedPtr<ObjectTypeB, Mode> const& InSharedPtrB)
{
	return InSharedPtrA.Get() == InSharedPtrB.Get();
}
template <class ObjectTypeA, ESPMode Mode>
FORCEINLINE bool operator==(TSharedPtr<ObjectTypeA, Mode> const& InSharedPtrA, TYPE_OF_NULLPTR)
{
	return !InSharedPtrA.IsValid();
}
template <class ObjectTypeB, ESPMode Mode>
FORCEINLINE bool operator==(TYPE_OF_NULLPTR, TSharedPtr<ObjectTypeB, Mode> const& InSharedPtrB)
{
	return !InSharedPtrB.IsValid();
}
template <class ObjectTypeA, class ObjectTypeB, ESPMode Mode>
FORCEINLINE bool operator!=(TSharedPtr<ObjectTypeA, Mode> const& InSharedPtrA, TSharedPtr<ObjectTypeB, Mode> const& InSharedPtrB)
{
	return InSharedPtrA.Get() != InSharedPtrB.Get();
}
template <class ObjectTypeA, ESPMode Mode>
FORCEINLINE bool operator!=(TSharedPtr<ObjectTypeA, Mode> const& InSharedPtrA, TYPE_OF_NULLPTR)
{
	return InSharedPtrA.IsValid();
}
template <class ObjectTypeB, ESPMode Mode>
FORCEINLINE bool operator!=(TYPE_OF_NULLPTR, TSharedPtr<ObjectTypeB, Mode> const& InSharedPtrB)
{
	return InSharedPtrB.IsValid();
}

// Hashes the address and not the contents, in line with operator==: equal pointers of one type
// hash alike, and changing the object does not move its key. A TSharedRef to the same ObjectType
// gives the same hash.
template <typename ObjectType, ESPMode Mode>
uint32 GetTypeHash(const TSharedPtr<ObjectType, Mode>& P) { return GetTypeHash(static_cast<const void*>(P.Get())); }
template <typename ObjectType, ESPMode Mode>
uint32 GetTypeHash(const TSharedRef<ObjectType, Mode>& P) { return GetTypeHash(static_cast<const void*>(&P.Get())); }
