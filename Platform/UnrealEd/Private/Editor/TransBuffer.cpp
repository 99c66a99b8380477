#include "Editor/TransBuffer.h"
#include "UObject/IntrinsicReflection.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UTransactor, UObject, {})
IMPLEMENT_CORE_INTRINSIC_CLASS(UTransBuffer, UTransactor, {})

int32 UTransBuffer::Begin(const TCHAR* SessionContext, const FText& Description)
{
	if (ActiveCount++ == 0)
	{
		// A new step drops the steps that were undone.
		UndoBuffer.RemoveAt(UndoBuffer.Num() - UndoCount, UndoCount);
		UndoCount = 0;
		Current = MakeShared<FTransaction>(SessionContext, Description, nullptr);
		UndoBuffer.Add(Current.ToSharedRef());
		GUndo = Current.Get();
	}
	return UndoBuffer.Num() - 1;
}

int32 UTransBuffer::End()
{
	if (ActiveCount > 0 && --ActiveCount == 0)
	{
		GUndo = nullptr;
		Current.Reset();
	}
	return ActiveCount;
}

void UTransBuffer::Cancel(int32 StartIndex)
{
	if (ActiveCount == 0 || !Current)
	{
		return;
	}
	GUndo = nullptr;
	Current->Apply();
	UndoBuffer.Remove(Current.ToSharedRef());
	Current.Reset();
	ActiveCount = 0;
}

bool UTransBuffer::Undo(bool bCanRedo)
{
	if (!CanUndo())
	{
		return false;
	}
	const TSharedRef<FTransaction> Transaction = UndoBuffer[UndoBuffer.Num() - 1 - UndoCount];
	Transaction->Apply();
	if (bCanRedo)
	{
		++UndoCount;
	}
	else
	{
		UndoBuffer.Remove(Transaction);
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
	return UndoCount < UndoBuffer.Num() ? UndoBuffer[UndoBuffer.Num() - 1 - UndoCount]->GetTitle() : FText();
}

void UTransBuffer::AddReferencedObjects(FReferenceCollector& Collector)
{
	for (const TSharedRef<FTransaction>& Transaction : UndoBuffer)
	{
		Transaction->AddReferencedObjects(Collector);
	}
}
