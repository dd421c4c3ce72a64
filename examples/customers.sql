/*
  Customers of the example sales database.
*/
CREATE TABLE dbo.Customers (
    CustomerId   int          NOT NULL PRIMARY KEY,
    Name         nvarchar(80) NOT NULL,
    Region       char(2)      NULL
)
GO

/*
  ##SUMMARY Returns one customer by its key.
  ##PARAM @CustomerId The customer to read.
  ##RETURNS 0 when the customer exists, 1 otherwise.
*/
CREATE PROCEDURE dbo.GetCustomer
    @CustomerId int
AS
BEGIN
    SELECT CustomerId, Name, Region
    FROM dbo.Customers
    WHERE CustomerId = @CustomerId
    IF @@ROWCOUNT = 0 RETURN 1
    RETURN 0
END
GO
