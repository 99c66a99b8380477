/*
 * Keeps the undo history as one array whose last UndoCount entries are the undone steps, so undo
 * and redo mostly just move that boundary. Begin and End nest: only the outermost pair opens and
 * closes a step, and GUndo points at it meanwhile. Undo and redo are refused while a step is open.
 */
#include "Editor/TransBuffer.h"
#include "UObject/IntrinsicReflection.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UTransactor, UObject, {})
IMPLEMENT_CORE_INTRINSIC_CLASS(UTransBuffer, UTransactor, {})

int32 UTransBuffer::Begin(const TCHAR* SessionContext, const FText& Description)
{
	const int32 Depth = ActiveCount;
	if (ActiveCount++ == 0)
	{
		// A new step drops the steps that were undone; they are kept aside until the step ends.
		RemovedTransactions.Reset();
		// With 5 steps and 2 undone, indices 3 and 4 are set aside, and the new step lands at
		// index 3.
		for (int32 Index = UndoBuffer.Num() - UndoCount; Index < UndoBuffer.Num(); ++Index)
		{
			RemovedTransactions.Add(UndoBuffer[Index]);
		}
		UndoBuffer.RemoveAt(UndoBuffer.Num() - UndoCount, UndoCount);
		PreviousUndoCount = UndoCount;
		UndoCount = 0;
		Current = MakeShared<FTransaction>(SessionContext, Description, nullptr);
		UndoBuffer.Add(Current.ToSharedRef());
		GUndo = Current.Get();
	}
	// Each nesting level stores the record count at its start, so Cancel can tell which records
	// came later.
	ActiveRecordCounts.Add(Current->GetRecordCount());
	return Depth;
}

int32 UTransBuffer::End()
{
	// The decrement happens inside this test; a surplus End leaves the count at 0 and changes
	// nothing.
	if (ActiveCount > 0 && --ActiveCount == 0)
	{
		GUndo = nullptr;
		Current.Reset();
		ActiveRecordCounts.Reset();
		RemovedTransactions.Reset();
		PreviousUndoCount = 0;
	}
	else if (ActiveCount > 0)
	{
		ActiveRecordCounts.SetNum(ActiveCount);
	}
	return ActiveCount;
}

void UTransBuffer::Cancel(int32 StartIndex)
{
	// INDEX_NONE, or an index whose level has already closed, is rejected here.
	if (ActiveCount == 0 || !Current || !ActiveRecordCounts.IsValidIndex(StartIndex))
	{
		return;
	}
	// Nothing recorded is applied: the edits stay, only the means to undo them goes.
	if (StartIndex == 0)
	{
		// GUndo is a raw pointer, so it is cleared before the references to the step are released.
		GUndo = nullptr;
		UndoBuffer.Remove(Current.ToSharedRef());
		Current.Reset();
		UndoBuffer.Append(RemovedTransactions);
		UndoCount = PreviousUndoCount;
		RemovedTransactions.Reset();
		PreviousUndoCount = 0;
		ActiveCount = 0;
		ActiveRecordCounts.Reset();
		return;
	}
	// If level 1 began at 4 records and there are now 7, 3 are removed and the outer level stays
	// open.
	Current->RemoveRecords(Current->GetRecordCount() - ActiveRecordCounts[StartIndex]);
	ActiveCount = StartIndex;
	ActiveRecordCounts.SetNum(StartIndex);
}

bool UTransBuffer::Undo(bool bCanRedo)
{
	if (!CanUndo())
	{
		return false;
	}
	// With 5 steps and 2 undone, this picks index 2; Redo would pick index 3.
	const TSharedRef<FTransaction> Transaction = UndoBuffer[UndoBuffer.Num() - 1 - UndoCount];
	Transaction->Apply();
	++UndoCount;
	if (!bCanRedo)
	{
		// Without redo the undone step and every redo step before it are gone.
		UndoBuffer.RemoveAt(UndoBuffer.Num() - UndoCount, UndoCount);
		UndoCount = 0;
	}
	return true;
}

bool UTransBuffer::Redo()
{
	if (!CanRedo())
	{
		return false;
	}
	const TSharedRef<FTransaction> Transaction = UndoBuffer[UndoBuffer.Num() - UndoCount];
	Transaction->Apply();
	--UndoCount;
	return true;
}

void UTransBuffer::Reset(const FText& Reason)
{
	check(ActiveCount == 0);
	UndoBuffer.Reset();
	UndoCount = 0;
}

bool UTransBuffer::CanUndo(FText* Text)
{
	if (ActiveCount > 0 || UndoCount >= UndoBuffer.Num())
	{
		return false;
	}
	if (Text)
	{
		*Text = UndoBuffer[UndoBuffer.Num() - 1 - UndoCount]->GetTitle();
	}
	return true;
}

bool UTransBuffer::CanRedo(FText* Text)
{
	if (ActiveCount > 0 || UndoCount == 0)
	{
		return false;
	}
	if (Text)
	{
		*Text = UndoBuffer[UndoBuffer.Num() - UndoCount]->GetTitle();
	}
	return true;
}

const FTransaction* UTransBuffer::GetTransaction(int32 QueueIndex) const
{
	return UndoBuffer.IsValidIndex(QueueIndex) ? &UndoBuffer[QueueIndex].Get() : nullptr;
}

FText UTransBuffer::GetUndoContext() const
{
	// There is no ActiveCount test as in CanUndo, so during an open step this returns that step's
	// own title.
	return UndoCount < UndoBuffer.Num() ? UndoBuffer[UndoBuffer.Num() - 1 - UndoCount]->GetTitle() : FText();
}

void UTransBuffer::AddReferencedObjects(FReferenceCollector& Collector)
{
	// The open step is already in UndoBuffer, so Current needs no separate visit.
	for (const TSharedRef<FTransaction>& Transaction : UndoBuffer)
	{
		Transaction->AddReferencedObjects(Collector);
	}
	// The redo steps an open step displaced come back if it is cancelled.
	for (const TSharedRef<FTransaction>& Transaction : RemovedTransactions)
	{
		Transaction->AddReferencedObjects(Collector);
	}
}
