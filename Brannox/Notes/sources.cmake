list(APPEND BRANNOX_SOURCES
    Notes/AttributedText.h Notes/AttributedText.cpp
    Notes/BinaryPlistBounds.h Notes/BinaryPlistBounds.cpp
    Notes/DocumentsManager.h Notes/DocumentsManager.cpp
    Notes/FileHeader.h Notes/FileHeader.cpp
    Notes/NoteChange.h
    Notes/NoteDocument.h Notes/NoteDocument.cpp
    Notes/NoteRecords.h
    Notes/NotesArchive.h Notes/NotesArchive.cpp
    Notes/NotesChangeStream.h Notes/NotesChangeStream.cpp
    Notes/NotesReader.h Notes/NotesReader.cpp
    Notes/NotesWidget.h Notes/NotesWidget.cpp
    Notes/TextAttributes.h
    Notes/NotesFonts.h Notes/NotesFonts.cpp
    Notes/NoteTextFormat.h Notes/NoteTextFormat.cpp
    Notes/NoteDocumentText.h Notes/NoteDocumentText.cpp
    Notes/TextMarkers.h Notes/TextMarkers.cpp
    Notes/ParagraphType.h Notes/ParagraphType.cpp
    Notes/ListFormatter.h Notes/ListFormatter.cpp
    Notes/NotesLinks.h Notes/NotesLinks.cpp
    Notes/NotesTextTransfer.h Notes/NotesTextTransfer.cpp
    Notes/RichTextView.h Notes/RichTextView.cpp
    Notes/RichTextContext.h Notes/RichTextContext.cpp
    Notes/NotesWidgetViewModel.h Notes/NotesWidgetViewModel.cpp
    Notes/NotesKinds.cpp
)
list(APPEND BRANNOX_QML_FILES
    Notes/RichTextEditor.qml
    Notes/StylePanelView.qml
    Notes/NotesWidgetView.qml
)
# The rich text's keyed archive is a binary property list.
find_package(PkgConfig REQUIRED)
pkg_check_modules(LIBPLIST REQUIRED IMPORTED_TARGET libplist-2.0)
list(APPEND BRANNOX_PRIVATE_LINK PkgConfig::LIBPLIST)
