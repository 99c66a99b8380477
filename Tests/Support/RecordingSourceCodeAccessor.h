#pragma once

#include "CoreMinimal.h"
#include "ISourceCodeAccessor.h"

// A source-code editor for tests: registers under "SourceCodeAccessor" while it lives, records the files it is
// asked to open and answers as told.
class FRecordingSourceCodeAccessor final : public ISourceCodeAccessor
{
public:
	FRecordingSourceCodeAccessor(const TCHAR* InName, const TCHAR* InLabel, bool bInCanAccess = true, bool bInOpens = true);
	virtual ~FRecordingSourceCodeAccessor() override;
	FRecordingSourceCodeAccessor(const FRecordingSourceCodeAccessor&) = delete;
	FRecordingSourceCodeAccessor& operator=(const FRecordingSourceCodeAccessor&) = delete;

	virtual bool CanAccessSourceCode() const override { return bCanAccess; }
	virtual FName GetFName() const override { return Name; }
	virtual FText GetNameText() const override { return FText::FromString(Label); }
	virtual FText GetDescriptionText() const override { return FText::FromString(Label); }
	virtual bool OpenFileAtLine(const FString& FullPath, int32 LineNumber, int32 ColumnNumber = 0) override;
	virtual bool OpenSourceFiles(const TArray<FString>& AbsoluteSourcePaths) override;

	// Every file it was asked to open, in order.
	TArray<FString> OpenedFiles;

private:
	FName Name;
	FString Label;
	bool bCanAccess;
	bool bOpens;
};
