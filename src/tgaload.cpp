// TGA texture loader (being written).
