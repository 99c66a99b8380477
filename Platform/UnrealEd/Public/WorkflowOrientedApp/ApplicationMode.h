#pragma once

#include "CoreMinimal.h"
#include "Framework/Docking/LayoutExtender.h"
#include "Framework/Docking/TabManager.h"

/** One mode of a workflow editor: the tabs it allows and the extensions of its default layout. */
class FApplicationMode : public TSharedFromThis<FApplicationMode>
{
public:
	UNREALED_API explicit FApplicationMode(FName InModeName) : ModeName(InModeName), LayoutExtender(MakeShared<FLayoutExtender>()) {}
	virtual ~FApplicationMode() = default;

	FName GetModeName() const { return ModeName; }
	/** Registers the mode's tab spawners with the editor's tab manager. */
	virtual void RegisterTabFactories(TSharedPtr<FTabManager> InTabManager) {}
	/** The tabs extensions added to the mode's default layout. */
	TSharedRef<FLayoutExtender> GetLayoutExtender() const { return LayoutExtender; }

protected:
	FName ModeName;
	TSharedRef<FLayoutExtender> LayoutExtender;
};
