/*
 * Holds one counted reference for each non-null pointer. Copies and raw pointers go through
 * Reset(ObjectType*), which releases the old object and adds a reference to the new one; moves
 * hand the existing reference over and leave the source null, so the moved object's count does not
 * change. The destructor gives the reference back.
 */
#pragma once

#include "CoreTypes.h"
#include "UObject/StrongObjectPtrTemplatesFwd.h"
#include <type_traits>

class UObject;

namespace UEStrongObjectPtr_Private
{
	/* An empty tag: the class takes it as a template argument and reads nothing from it. */
	struct FInternalReferenceCollectorReferencerNameProvider
	{
	};

	/** Gives up one strong reference to the object (the object system counts them; see UObjectBase::AddRef). */
	COREUOBJECT_API void ReleaseUObject(const UObject* Object);
}

/** Keeps its object alive (a garbage-collection root) for as long as it points at it. */
template <typename ObjectType, typename ReferencerNameProvider>
class TStrongObjectPtr
{
public:
	using ElementType = ObjectType;

	FORCEINLINE TStrongObjectPtr(TYPE_OF_NULLPTR = nullptr) {}
	FORCEINLINE explicit TStrongObjectPtr(ObjectType* InObject) { Reset(InObject); }
	/* Needed beside the template below, since a constructor template is never a copy constructor. */
	FORCEINLINE TStrongObjectPtr(const TStrongObjectPtr& InOther) { Reset(InOther.Get()); }
	TStrongObjectPtr(TStrongObjectPtr&& InOther) : Object(InOther.Object) { InOther.Object = nullptr; }
	template <typename OtherObjectType, typename OtherReferencerNameProvider,
		typename = std::enable_if_t<std::is_convertible_v<OtherObjectType*, ObjectType*>>>
	FORCEINLINE TStrongObjectPtr(const TStrongObjectPtr<OtherObjectType, OtherReferencerNameProvider>& InOther)
	{
		Reset(InOther.Get());
	}
	FORCEINLINE ~TStrongObjectPtr() { Reset(); }

	FORCEINLINE TStrongObjectPtr& operator=(const TStrongObjectPtr& InOther)
	{
		Reset(InOther.Get());
		return *this;
	}
	TStrongObjectPtr& operator=(TStrongObjectPtr&& InOther)
	{
		/* On a self-move, Reset() would release the object and leave this pointer null. */
		if (this != &InOther)
		{
			Reset();
			Object = InOther.Object;
			InOther.Object = nullptr;
		}
		return *this;
	}

	FORCEINLINE ObjectType& operator*() const
	{
		check(IsValid());
		return *Get();
	}
	FORCEINLINE ObjectType* operator->() const
	{
		check(IsValid());
		return Get();
	}
	FORCEINLINE bool IsValid() const { return Object != nullptr; }
	FORCEINLINE explicit operator bool() const { return IsValid(); }
	FORCEINLINE ObjectType* Get() const { return Object; }

	FORCEINLINE void Reset()
	{
		if (Object)
		{
			UEStrongObjectPtr_Private::ReleaseUObject(Object);
			Object = nullptr;
		}
	}
	FORCEINLINE void Reset(ObjectType* InNewObject)
	{
		if (!InNewObject)
		{
			Reset();
			return;
		}
		/* Releasing first could drop the object's last reference before it was added again. */
		if (Object == InNewObject)
		{
			return;
		}
		if (Object)
		{
			UEStrongObjectPtr_Private::ReleaseUObject(Object);
		}
		/* A member call, so ObjectType must be fully defined where this is used. */
		InNewObject->AddRef();
		Object = InNewObject;
	}

	friend FORCEINLINE bool operator==(const TStrongObjectPtr& InLHS, const TStrongObjectPtr& InRHS) { return InLHS.Get() == InRHS.Get(); }
	friend FORCEINLINE bool operator==(const TStrongObjectPtr& InLHS, TYPE_OF_NULLPTR) { return !InLHS.IsValid(); }

private:
	/* Null, or an object on which this pointer holds one reference. */
	ObjectType* Object = nullptr;
};
