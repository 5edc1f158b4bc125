list(APPEND BRANNOX_SOURCES
    Notes/FileHeader.h Notes/FileHeader.cpp
    Notes/NoteDocument.h Notes/NoteDocument.cpp
    Notes/NoteRecords.h
)
