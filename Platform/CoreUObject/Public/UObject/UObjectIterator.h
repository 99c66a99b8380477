#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"

namespace UE::CoreUObject::Private
{
	/** Number of slots of the object table; a slot may be empty. */
	COREUOBJECT_API int32 GetObjectArrayNum();
	COREUOBJECT_API UObject* GetObjectAtIndex(int32 Index);
	struct FObjectsOfClass;
}

/**
 * Visits every live object of a class (derived classes included), in creation order, skipping class
 * default objects and removed (garbage) objects by default.
 */
class COREUOBJECT_API FObjectIterator
{
public:
	explicit FObjectIterator(UClass* InClass = UObject::StaticClass(), bool bOnlyGCedObjects = false, EObjectFlags AdditionalExclusionFlags = RF_NoFlags,
		EInternalObjectFlags InInternalExclusionFlags = EInternalObjectFlags::None);

	explicit operator bool() const { return Current != nullptr; }
	bool operator!() const { return Current == nullptr; }
	FObjectIterator& operator++()
	{
		Advance();
		return *this;
	}
	UObject* operator*() const { return Current; }
	UObject* operator->() const { return Current; }

private:
	void Advance();
	/** The smallest slot after Index that may hold an object of the class, or INDEX_NONE. */
	int32 NextCandidateIndex();

	UClass* Class;
	EObjectFlags ExclusionFlags;
	EInternalObjectFlags InternalExclusionFlags;
	int32 Index = -1;
	UObject* Current = nullptr;
	/** Every slot is looked at when the class is UObject; otherwise only the slots of the classes that match. */
	bool bVisitEverySlot;
	/** The slot lists of the matching classes, taken again when the table's set of classes has changed. */
	TArray<const UE::CoreUObject::Private::FObjectsOfClass*> MatchingClasses;
	uint32 MatchingClassesGeneration = 0;
};

template <class T>
class TObjectIterator
{
public:
	explicit TObjectIterator(EObjectFlags AdditionalExclusionFlags = RF_ClassDefaultObject, bool bIncludeDerivedClasses = true,
		EInternalObjectFlags InInternalExclusionFlags = EInternalObjectFlags::None)
		: It(T::StaticClass(), false, AdditionalExclusionFlags, InInternalExclusionFlags), bIncludeDerived(bIncludeDerivedClasses)
	{
		SkipNonExact();
	}

	explicit operator bool() const { return static_cast<bool>(It); }
	bool operator!() const { return !It; }
	void operator++()
	{
		++It;
		SkipNonExact();
	}
	T* operator*() const { return static_cast<T*>(*It); }
	T* operator->() const { return static_cast<T*>(*It); }

private:
	void SkipNonExact()
	{
		while (!bIncludeDerived && It && (*It)->GetClass() != T::StaticClass())
		{
			++It;
		}
	}

	FObjectIterator It;
	bool bIncludeDerived;
};

/** A range over TObjectIterator, for range-based loops. */
template <class T>
class TObjectRange
{
public:
	explicit TObjectRange(EObjectFlags AdditionalExclusionFlags = RF_ClassDefaultObject) : ExclusionFlags(AdditionalExclusionFlags) {}

	struct FIterator
	{
		TObjectIterator<T> It;
		bool operator!=(const FIterator&) const { return static_cast<bool>(It); }
		FIterator& operator++() { ++It; return *this; }
		T* operator*() const { return *It; }
	};

	FIterator begin() const { return FIterator{TObjectIterator<T>(ExclusionFlags)}; }
	FIterator end() const { return FIterator{TObjectIterator<T>(ExclusionFlags)}; }

private:
	EObjectFlags ExclusionFlags;
};
