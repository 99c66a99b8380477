/*
 * Remembers the editor's last undoable step before a batch; TakeBack later undoes a step only if
 * it is newer than that one and carries the batch's title.
 */
#include "Module/OrlixAIAtomicBatch.h"

#include "Editor.h"
#include "Editor/Transactor.h"

namespace
{
	/** The step the next undo would take back; null when there is none. */
	const FTransaction* AtomicBatchLastUndoableStep()
	{
		const UTransactor* Transactor = GEditor ? GEditor->Trans.Get() : nullptr;
		// The queue also holds steps already undone: 5 queued with 2 undone leave 3, so the next
		// undo takes index 2.
		const int32 Undoable = Transactor ? Transactor->GetQueueLength() - Transactor->GetUndoCount() : 0;
		return Undoable > 0 ? Transactor->GetTransaction(Undoable - 1) : nullptr;
	}
}

FOrlixAIAtomicBatch::FOrlixAIAtomicBatch() : StepBefore(AtomicBatchLastUndoableStep())
{
}

bool FOrlixAIAtomicBatch::TakeBack(const FText& Title, FString& OutReason) const
{
	if (!GEditor || !GEditor->Trans)
	{
		OutReason = TEXT("the editor has no undo buffer");
		return false;
	}
	if (GEditor->IsTransactionActive())
	{
		OutReason = TEXT("another undo transaction is still open around this call, and the batch's edits belong to it");
		return false;
	}
	const FTransaction* Step = AtomicBatchLastUndoableStep();
	// The same pointer as before means the batch did not leave a new last step.
	if (!Step || Step == StepBefore || !Step->GetTitle().EqualTo(Title))
	{
		OutReason = TEXT("the batch's edits are not the editor's last undo step");
		return false;
	}
	if (!GEditor->UndoTransaction(false))
	{
		OutReason = TEXT("the editor refused to undo them (an undo barrier may be set)");
		return false;
	}
	return true;
}
