#pragma once

#include "CoreMinimal.h"
#include "UObject/ScriptDelegates.h"

/**
 * The one byte a sparse multicast delegate takes inside its owner: whether anything is bound. The invocation
 * lists themselves live in FSparseDelegateStorage, so owners whose events nobody binds pay one byte each.
 */
struct FSparseDelegate
{
	bool IsBound() const { return bIsBound; }

protected:
	friend struct FSparseDelegateStorage;
	bool bIsBound = false;
};

/** Holds the invocation lists of the sparse delegates that have any, keyed by the delegate's address in its owner. */
struct FSparseDelegateStorage
{
	/** The list of the delegate at Delegate, or null when nothing was ever bound to it. */
	static ORLIX_STANDIN_API FMulticastScriptDelegate* GetMulticastDelegate(const FSparseDelegate* Delegate);
	/** Replaces the list (an empty list releases it) and keeps the delegate's bound byte in step. */
	static void SetMulticastDelegate(FSparseDelegate* Delegate, const FMulticastScriptDelegate& MulticastDelegate);
	/** Forgets the list of a delegate whose owner is being destroyed. */
	static void Clear(FSparseDelegate* Delegate);
};
