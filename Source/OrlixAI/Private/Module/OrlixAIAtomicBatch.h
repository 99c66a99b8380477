#pragma once

#include "CoreMinimal.h"

class FTransaction;

/**
 * The undo of an all-or-nothing edit batch whose transaction failed part way. Cancelling a transaction only drops
 * its undo record and keeps every edit, so a failed batch is taken back by undoing its finished step without redo.
 * That undo must take back the batch and nothing else: it is made only when the batch's own step is the editor's
 * last one and no other transaction holds the undo buffer open. Otherwise the edits stay, and the caller says so.
 *
 * Made before the batch's transaction opens; TakeBack is called after it has ended.
 */
class FOrlixAIAtomicBatch
{
public:
	FOrlixAIAtomicBatch();

	/** Undoes the batch's step (titled Title); false, with the reason in OutReason, when its edits stay applied. */
	bool TakeBack(const FText& Title, FString& OutReason) const;

private:
	/** The step an undo would have taken back before the batch began; null when there was none. */
	const FTransaction* StepBefore = nullptr;
};
