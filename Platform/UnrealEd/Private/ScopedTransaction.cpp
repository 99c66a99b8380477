/*
 * Ties an editor transaction to a C++ scope: construction begins it and destruction ends it,
 * unless Cancel came first. Index records whether there is a transaction to close.
 */
#include "ScopedTransaction.h"
#include "Editor.h"

FScopedTransaction::FScopedTransaction(const FText& SessionName, const bool bShouldActuallyTransact)
{
	Construct(nullptr, SessionName, nullptr, bShouldActuallyTransact);
}

FScopedTransaction::FScopedTransaction(const TCHAR* TransactionContext, const FText& SessionName, UObject* PrimaryObject, const bool bShouldActuallyTransact)
{
	Construct(TransactionContext, SessionName, PrimaryObject, bShouldActuallyTransact);
}

void FScopedTransaction::Construct(const TCHAR* TransactionContext, const FText& SessionName, UObject* PrimaryObject, bool bShouldActuallyTransact)
{
	// When transacting is unwanted or impossible, Index is not assigned and no transaction is
	// begun.
	if (bShouldActuallyTransact && GEditor && GEditor->CanTransact())
	{
		Index = GEditor->BeginTransaction(TransactionContext, SessionName, PrimaryObject);
	}
}

FScopedTransaction::~FScopedTransaction()
{
	if (Index != INDEX_NONE && GEditor)
	{
		GEditor->EndTransaction();
	}
}

void FScopedTransaction::Cancel()
{
	if (Index != INDEX_NONE && GEditor)
	{
		GEditor->CancelTransaction(Index);
		// Clearing Index keeps the destructor from ending a transaction that is already cancelled.
		Index = INDEX_NONE;
	}
}
