#pragma once

#include "CoreMinimal.h"
#include "Features/IModularFeature.h"

/**
 * A source-code editor the engine can open files in. Implementations register with the modular features under
 * "SourceCodeAccessor"; the source-code-access module keeps one of them as the editor's current accessor.
 */
class ISourceCodeAccessor : public IModularFeature
{
public:
	virtual ~ISourceCodeAccessor() override = default;

	/** True when the editor is installed and can open files now. */
	virtual bool CanAccessSourceCode() const = 0;
	/** The accessor's identifying name (its settings value). */
	virtual FName GetFName() const = 0;
	/** The name shown to the user. */
	virtual FText GetNameText() const = 0;
	virtual FText GetDescriptionText() const = 0;
	/** Opens one file with the cursor at the line and column; false when the editor could not be asked. */
	virtual bool OpenFileAtLine(const FString& FullPath, int32 LineNumber, int32 ColumnNumber = 0) = 0;
	/** Opens the files; false when the editor could not be asked. */
	virtual bool OpenSourceFiles(const TArray<FString>& AbsoluteSourcePaths) = 0;
};
