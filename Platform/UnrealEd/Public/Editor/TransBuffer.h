#pragma once

#include "CoreMinimal.h"
#include "Editor/Transactor.h"

/**
 * The undo buffer: finished steps in order, the last GetUndoCount() of them undone (the redo steps).
 * Opening a new step drops the redo steps; cancelling that step brings them back.
 */
class UTransBuffer : public UTransactor
{
	DECLARE_CLASS_INTRINSIC(UTransBuffer, UTransactor, CLASS_Native, TEXT("/Script/UnrealEd"), UNREALED_API)

public:
	UTransBuffer() = default;

	UNREALED_API int32 Begin(const TCHAR* SessionContext, const FText& Description) override;
	UNREALED_API int32 End() override;
	UNREALED_API void Cancel(int32 StartIndex = 0) override;
	UNREALED_API bool Undo(bool bCanRedo = true) override;
	UNREALED_API bool Redo() override;
	UNREALED_API void Reset(const FText& Reason) override;
	bool IsActive() override { return ActiveCount > 0; }
	UNREALED_API bool CanUndo(FText* Text = nullptr) override;
	UNREALED_API bool CanRedo(FText* Text = nullptr) override;
	int32 GetQueueLength() const override { return UndoBuffer.Num(); }
	int32 GetUndoCount() const override { return UndoCount; }
	UNREALED_API const FTransaction* GetTransaction(int32 QueueIndex) const override;
	UNREALED_API void AddReferencedObjects(FReferenceCollector& Collector) override;

	/** Title of the step an undo would take back. */
	UNREALED_API FText GetUndoContext() const;

private:
	TArray<TSharedRef<FTransaction>> UndoBuffer;
	int32 UndoCount = 0;
	int32 ActiveCount = 0;
	/** The transaction being recorded (also in UndoBuffer). */
	TSharedPtr<FTransaction> Current;
	/** The record count of the open step when each of its nesting levels began. */
	TArray<int32> ActiveRecordCounts;
	/** The redo steps the open step displaced, returned if it is cancelled. */
	TArray<TSharedRef<FTransaction>> RemovedTransactions;
	int32 PreviousUndoCount = 0;
};
