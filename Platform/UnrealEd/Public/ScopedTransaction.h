#pragma once

#include "CoreMinimal.h"

class UObject;

/**
 * One undo step for the scope's changes: opens it when made (nested scopes join the outer step) and
 * finishes it when destroyed. Cancel, as in the editor, only forgets the scope's undo records: every edit
 * stays. An all-or-nothing change rolls back by letting the scope end and then GEditor->UndoTransaction(false).
 * Without an editor (GEditor null) the scope records nothing.
 */
class FScopedTransaction
{
public:
	UNREALED_API FScopedTransaction(const FText& SessionName, const bool bShouldActuallyTransact = true);
	UNREALED_API FScopedTransaction(const TCHAR* TransactionContext, const FText& SessionName, UObject* PrimaryObject, const bool bShouldActuallyTransact = true);
	UNREALED_API ~FScopedTransaction();
	FScopedTransaction(const FScopedTransaction&) = delete;
	FScopedTransaction& operator=(const FScopedTransaction&) = delete;

	UNREALED_API void Cancel();
	UNREALED_API bool IsOutstanding() const { return Index != INDEX_NONE; }

private:
	void Construct(const TCHAR* TransactionContext, const FText& SessionName, UObject* PrimaryObject, bool bShouldActuallyTransact);

	int32 Index = INDEX_NONE;
};
