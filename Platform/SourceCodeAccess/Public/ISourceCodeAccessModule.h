#pragma once

#include "CoreMinimal.h"
#include "Modules/ModuleInterface.h"

class ISourceCodeAccessor;

/**
 * The module "SourceCodeAccess": the editor's current source-code accessor, chosen by name among the accessors
 * registered under "SourceCodeAccessor". Until one is chosen (or after the chosen one unregisters) the current
 * accessor is a default one that cannot access source code and opens nothing.
 */
class ISourceCodeAccessModule : public IModuleInterface
{
public:
	/** Whether the current accessor can access source code. */
	virtual bool CanAccessSourceCode() const = 0;
	/** The current accessor; never null. */
	virtual ISourceCodeAccessor& GetAccessor() const = 0;
	/** Makes the registered accessor of that name (compared as names) current; an unknown name selects the default one. */
	virtual void SetAccessor(const FName& InName) = 0;
};
