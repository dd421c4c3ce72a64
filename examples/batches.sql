/*
  Scripts of the example sales database that define no object of their
  own: each batch that reads or changes data is documented as a generic
  batch.
*/

-- ##BD Loads the first customers of each sales region into a new database.
-- ##EX Run once, after the tables were created.
INSERT INTO dbo.Customers (CustomerId, Name, Region) VALUES (1, 'Harbour Supplies', 'NW')
INSERT INTO dbo.Customers (CustomerId, Name, Region) VALUES (2, 'Lindqvist and Sons', 'SE')
GO
