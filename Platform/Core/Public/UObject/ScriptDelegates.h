#pragma once

#include "CoreMinimal.h"
#include "UObject/WeakObjectPtr.h"

class UObject;

/**
 * A delegate that Blueprints and reflection can hold: a weak object and the name of one of its functions.
 * It is bound while the object lives and its class has that function.
 */
class COREUOBJECT_API FScriptDelegate
{
public:
	FScriptDelegate() = default;

	void BindUFunction(UObject* InObject, const FName& InFunctionName);
	void Unbind();
	/** The object still exists and has the function. */
	bool IsBound() const;
	bool IsBoundToObject(const void* InUserObject) const;
	/** The object even when it is gone or garbage (null then). */
	UObject* GetUObject() const { return Object.Get(); }
	UObject* GetUObjectEvenIfUnreachable() const { return Object.Get(true); }
	FName GetFunctionName() const { return FunctionName; }
	/** "ObjectName.FunctionName", "(null)" standing for a missing object. */
	FString ToString() const;

	bool operator==(const FScriptDelegate& Other) const { return Object == Other.Object && FunctionName == Other.FunctionName; }
	bool operator!=(const FScriptDelegate& Other) const { return !(*this == Other); }

private:
	FWeakObjectPtr Object;
	FName FunctionName;
};

/** A list of script delegates called in turn (a multicast delegate or an event dispatcher's value). */
class COREUOBJECT_API FMulticastScriptDelegate
{
public:
	/** At least one entry is bound. */
	bool IsBound() const;
	bool Contains(const FScriptDelegate& InDelegate) const;
	bool Contains(const UObject* InObject, FName InFunctionName) const;
	/** Adds the delegate; one that is already in the list is not added twice. */
	void Add(const FScriptDelegate& InDelegate);
	void AddUnique(const FScriptDelegate& InDelegate) { Add(InDelegate); }
	void Remove(const FScriptDelegate& InDelegate);
	void Remove(const UObject* InObject, FName InFunctionName);
	void RemoveAll(const UObject* Object);
	void Clear() { InvocationList.Empty(); }
	TArray<UObject*> GetAllObjects() const;
	/** The entries, unbound ones included, in the order they were added. */
	const TArray<FScriptDelegate>& GetInvocationList() const { return InvocationList; }

	bool operator==(const FMulticastScriptDelegate& Other) const { return InvocationList == Other.InvocationList; }

private:
	/** Drops entries whose object is gone. */
	void CompactInvocationList();

	TArray<FScriptDelegate> InvocationList;
};
