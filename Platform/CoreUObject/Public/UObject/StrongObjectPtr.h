#pragma once

#include "CoreMinimal.h"

class UObject;

namespace UE::CoreUObject::Private
{
	/** Counts the strong references of objects; objects with any are garbage-collection roots. */
	COREUOBJECT_API void AddStrongReference(UObject* Object);
	COREUOBJECT_API void ReleaseStrongReference(UObject* Object);
}

/** Keeps its object alive (a garbage-collection root) for as long as it points at it. */
template <typename ObjectType>
class TStrongObjectPtr
{
public:
	TStrongObjectPtr() = default;
	TStrongObjectPtr(std::nullptr_t) {}
	explicit TStrongObjectPtr(ObjectType* InObject) { Reset(InObject); }
	TStrongObjectPtr(const TStrongObjectPtr& Other) { Reset(Other.Get()); }
	TStrongObjectPtr& operator=(const TStrongObjectPtr& Other)
	{
		Reset(Other.Get());
		return *this;
	}
	~TStrongObjectPtr() { Reset(); }

	ObjectType* Get() const { return Object; }
	ObjectType* operator->() const { return Object; }
	ObjectType& operator*() const { return *Object; }
	bool IsValid() const { return Object != nullptr; }
	explicit operator bool() const { return IsValid(); }
	void Reset(ObjectType* NewObject = nullptr)
	{
		if (NewObject)
		{
			UE::CoreUObject::Private::AddStrongReference(NewObject);
		}
		if (Object)
		{
			UE::CoreUObject::Private::ReleaseStrongReference(Object);
		}
		Object = NewObject;
	}
	bool operator==(const TStrongObjectPtr& Other) const { return Object == Other.Object; }

private:
	ObjectType* Object = nullptr;
};
